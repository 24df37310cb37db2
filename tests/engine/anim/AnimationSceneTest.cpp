/*
 * Builds scenes from JSON text to check that an Animation component finds its clips by resource
 * name, plays the default one on load and drives the object and its child. A clip that fails to
 * load makes the whole build fail.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"

using namespace eng;
using animtest::Receiver;

namespace {

// The builder captures j by reference, so it has to run before this function returns. The result
// tells whether the scene was built.
bool BuildScene(const char* text) {
    Json j = Json::parse(text);
    return World::Get().ChangeSceneNow("AnimTest", [&](Scene& s) { return SceneFile::Build(j, s, "AnimTest"); });
}

} // namespace

TEST(AnimationScene, LevelDataNamesClipResourcesThatPlayOnLoad) {
    Folders::SetAssetsPath(std::string(TEST_FIXTURES_DIR) + "/assets");
    ASSERT_TRUE(BuildScene(R"({"objects": [{
        "id": 1, "name": "Box",
        "components": [
            {"type": "Animation", "clips": [{"asset": "clips/Bob"}], "clip": {"asset": "clips/Bob"}},
            {"type": "AnimTestReceiver"}
        ],
        "children": [{"id": 2, "name": "Lid", "components": [{"type": "AnimTestReceiver"}]}]
    }]})"));
    GameObject* box = GameObject::Find("Box");
    ASSERT_NE(box, nullptr);
    auto* anim = box->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    // The clip is named both in the list and as the default, yet makes one state.
    EXPECT_EQ(anim->GetClipCount(), 1);
    EXPECT_TRUE(anim->IsPlaying("Bob"));
    Transform* lid = box->transform()->Find("Lid");
    auto* lidReceiver = lid->gameObject()->GetComponent<Receiver>();

    World::Get().RunFrame(0.25f);
    EXPECT_NEAR(box->transform()->localPosition().y, 1.0f, 1e-5);
    EXPECT_NEAR(lid->localEulerAngles().x, 90 * 0.15625f, 1e-3);
    // The first key leaves with slope 2 and the segment arrives flat: 0.15625 + 2 * 0.140625 =
    // 0.4375.
    EXPECT_NEAR(lidReceiver->blend, 0.4375f, 1e-5);
    EXPECT_TRUE(lid->gameObject()->activeSelf());

    World::Get().RunFrames(2, 0.25f); // t = 0.75
    // The flag still held at 1 when checked at 0.25. Deactivating the child does not stop the
    // animation, which sits on its parent.
    EXPECT_FALSE(lid->gameObject()->activeSelf());
    // Events reach the animated object's components only.
    EXPECT_EQ(box->GetComponent<Receiver>()->calls, (std::vector<std::string>{"", "half"}));
    EXPECT_TRUE(lidReceiver->calls.empty());
}

TEST(AnimationScene, AMissingClipResourceFailsTheLoad) {
    Folders::SetAssetsPath(std::string(TEST_FIXTURES_DIR) + "/assets");
    LogCapture log;
    EXPECT_FALSE(BuildScene(R"({"objects": [{"id": 1, "name": "Box",
        "components": [{"type": "Animation", "clip": {"asset": "clips/Broken"}}]}]})"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
}
