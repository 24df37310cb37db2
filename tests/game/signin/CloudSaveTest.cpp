// The status panel on a small UI tree: its start hides the sign-in layout,
// WaitThenRefresh re-shows the signed-in layout only after a frame, and the
// level data's targets bind by name.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/signin/CloudSave.h"
#include "game/ui/UICamera.h"
#include "game/ui/UILayout.h"

namespace {

using eng::GameObject;
constexpr float kFrame = 1.0f / 60.0f;

class CloudSaveTest : public ::testing::Test {
protected:
    // The camera root comes first because Node parents each layout to it. The signed-in layout
    // gets an opacity of 0.25, which is neither hidden (0) nor shown (1), so a change in either
    // direction can be seen.
    void SetUp() override {
        eng::Screen::SetSize(1080, 1920);
        GameObject* go = GameObject::Create(UICamera::kObjectName);
        go->AddComponent<eng::Camera>()->orthographic = true;
        root = go->AddComponent<UICamera>();
        signIn = Node("SignIn");
        signedIn = Node("SignedIn");
        signedIn->opacity = 0.25f;
        panel = GameObject::Create("Panel")->AddComponent<CloudSave>();
        panel->googlePlusLayout = signIn;
        panel->googlePlusSignedInLayout = signedIn;
    }
    // Needs root to be set already. The fixed size gives the layout something definite to work
    // with.
    UILayout* Node(const char* name) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(root->transform(), false);
        auto* n = g->AddComponent<UILayout>();
        n->layoutWidth = 200;
        n->layoutHeight = 100;
        return n;
    }
    static void Frame() { eng::World::Get().RunFrame(kFrame); }

    UICamera* root = nullptr;
    UILayout* signIn = nullptr;
    UILayout* signedIn = nullptr;
    CloudSave* panel = nullptr;
};

TEST_F(CloudSaveTest, StartHidesTheSignInLayout) {
    // The panel's start runs in this first frame, after SetUp has assigned both layouts.
    Frame();
    EXPECT_FLOAT_EQ(signIn->opacity, 0.0f);
    EXPECT_FLOAT_EQ(signedIn->opacity, 0.25f) << "only the sign-in layout is hidden";
}

TEST_F(CloudSaveTest, WaitThenRefreshShowsTheSignedInLayoutAfterOneFrame) {
    Frame();
    // Finalised and then deactivated by hand, so that both the reactivation and the cleared flag
    // checked at the end can be put down to the routine.
    signedIn->Layout();
    ASSERT_TRUE(signedIn->isFinalised());
    signedIn->gameObject()->SetActive(false);
    // The frame above has already taken the panel through its start, so what follows comes from
    // the routine alone.
    panel->StartRoutine(panel->WaitThenRefresh());
    EXPECT_FALSE(signedIn->gameObject()->activeSelf()) << "nothing changes before the frame has passed";
    EXPECT_FLOAT_EQ(signedIn->opacity, 0.25f);
    Frame();
    EXPECT_TRUE(signedIn->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(signedIn->opacity, 1.0f);
    EXPECT_FALSE(signedIn->isFinalised()) << "the layout is laid out again";
}

TEST_F(CloudSaveTest, WaitThenRefreshWithoutALayoutLogsAndEnds) {
    panel->googlePlusSignedInLayout = nullptr;
    // The capture has to exist before the routine starts, or an error logged in its first step
    // would be missed.
    eng::LogCapture log;
    panel->StartRoutine(panel->WaitThenRefresh());
    Frame();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no signed-in layout"));
}

TEST(CloudSaveTargets, LevelDataBindsEveryTargetByName) {
    const eng::TypeInfo* type = eng::TypeRegistry::Of<CloudSave>();
    ASSERT_NE(type, nullptr);
    // Level data refers to these methods by string, so renaming one without keeping its target
    // name would break the binding. None of them returns a routine, so a sequence has nothing to
    // wait for.
    for (const char* name : {"HandleAuthentication", "SignOut", "ShowAchievementsDashboard", "RefreshText"}) {
        const eng::TargetInfo* target = type->FindTarget(name);
        ASSERT_NE(target, nullptr) << name;
        EXPECT_FALSE(target->returnsRoutine) << name;
    }
    const eng::TargetInfo* refresh = type->FindTarget("WaitThenRefresh");
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->returnsRoutine) << "a sequence waits for it";
}

} // namespace
