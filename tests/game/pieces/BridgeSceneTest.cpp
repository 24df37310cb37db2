// One handle drag, end to end, in the test scene TestRotatorBridge: a row of
// tiles Start, Near, a bridge tile standing on its edge, and Goal beyond it.
// A pole on the bridge turns it a quarter turn to lie flat across the gap.
// The touches go through the touch hub as a player's would.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Rotatable.h"
#include "game/pieces/RotatorHandle.h"
#include "game/scene/GameScene.h"

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;
using State = BaseLocomotion::LocomotionState;

class BridgeScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Test scenes lie among the game's but the project does not list them.
        eng::SceneManager::AddTestSceneFolder(eng::Folders::AssetsPath() / "scenes");
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("TestRotatorBridge"));
        input = &eng::Input::UseSource<eng::TestInputSource>();
        her = GameObject::Find("Player")->GetComponent<CharacterLocomotion>();
        bridge = GameObject::Find("Bridge")->GetComponent<Rotatable>();
        handle = GameObject::Find("Pole")->GetComponent<RotatorHandle>();
        nav = GameScene::navManager();
        ASSERT_NE(her, nullptr);
        ASSERT_NE(bridge, nullptr);
        ASSERT_NE(handle, nullptr);
        // Past the input cooldown that runs from the start of game time.
        Frames(40);
        ASSERT_EQ(her->lastValidBrush(), Brush("Start"));
    }

    static NavBrushComponent* Brush(const char* name) {
        return GameObject::Find(name)->GetComponent<NavBrushComponent>();
    }
    static Vector2 ScreenOf(Vector3 world) {
        Vector3 s = eng::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static Vector2 ScreenOf(const char* brush) { return ScreenOf(Brush(brush)->transform()->position()); }
    static void Frame() { eng::World::Get().RunFrame(1.0f / 60.0f); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Tap(Vector2 at) {
        input->TouchDown(0, at);
        Frame();
        input->TouchUp(0, at);
        Frame();
    }
    void WalkUntilIdle() {
        for (int i = 0; i < 400; ++i) {
            Frame();
            if (i > 4 && her->locoState() == State::LocoIdle && her->lastValidBrush() == her->targetBrush()) return;
        }
    }
    // The pole's tip turned about the bridge's axis (world z through the pivot).
    Vector3 PoleAt(float degrees) const {
        Vector3 pivot = bridge->transform()->position();
        return pivot + eng::math::AngleAxis(degrees, {0.0f, 0.0f, 1.0f}) * Vector3(0.0f, 1.5f, 0.0f);
    }
    // Touches the pole, moves the finger round to a quarter turn over 20
    // frames, holds it still for half a second, lifts it.
    void TurnAQuarter() {
        input->TouchDown(0, ScreenOf(PoleAt(0.0f)));
        Frame();
        for (int i = 1; i <= 20; ++i) {
            input->TouchMove(0, ScreenOf(PoleAt(-90.0f * static_cast<float>(i) / 20.0f)));
            Frame();
        }
        Frames(30);
        input->TouchUp(0, ScreenOf(PoleAt(-90.0f)));
        Frame();
    }

    eng::TestInputSource* input = nullptr;
    CharacterLocomotion* her = nullptr;
    Rotatable* bridge = nullptr;
    RotatorHandle* handle = nullptr;
    NavManager* nav = nullptr;
};

} // namespace

TEST_F(BridgeScene, ATurnedBridgeIsRescannedOnlyAtRestAndThenCarriesHerToTheGoal) {
    ASSERT_FALSE(Brush("Goal")->isAccessibleByPlayer()) << "the bridge stands on its edge";
    Tap(ScreenOf("Goal"));
    WalkUntilIdle();
    EXPECT_EQ(her->lastValidBrush(), Brush("Start")) << "no route yet";

    TurnAQuarter();
    EXPECT_TRUE(bridge->snapping());
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
    int frames = 0;
    while (bridge->snapping() && frames < 600) {
        EXPECT_FALSE(Brush("Goal")->isAccessibleByPlayer()) << "no rescan while the bridge moves, frame " << frames;
        Frame();
        ++frames;
    }
    ASSERT_TRUE(bridge->isStationary());
    EXPECT_EQ(bridge->currentAngle(), -90.0f);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    Frames(2);
    EXPECT_TRUE(Brush("Goal")->isAccessibleByPlayer()) << "rescanned once the bridge rests";
    EXPECT_NEAR(Brush("BridgeTile")->transform()->up().y, 1.0f, 1e-4f);

    Tap(ScreenOf("Goal"));
    WalkUntilIdle();
    EXPECT_EQ(her->lastValidBrush(), Brush("Goal"));
}

TEST_F(BridgeScene, WhileSheStandsOnTheBridgeItsHandleRefusesTheDrag) {
    TurnAQuarter();
    for (int i = 0; i < 600 && !bridge->isStationary(); ++i) Frame();
    Frames(2);
    Tap(ScreenOf("BridgeTile"));
    WalkUntilIdle();
    ASSERT_EQ(her->lastValidBrush(), Brush("BridgeTile"));
    Frame();
    EXPECT_FALSE(bridge->AllowRotation());
    EXPECT_FALSE(handle->handlesActive());

    const int countBefore = nav->ReconfigurationCount();
    input->TouchDown(0, ScreenOf(PoleAt(-90.0f)));
    Frame();
    for (int i = 1; i <= 10; ++i) {
        input->TouchMove(0, ScreenOf(PoleAt(-90.0f + 9.0f * static_cast<float>(i))));
        Frame();
    }
    input->TouchUp(0, ScreenOf(PoleAt(0.0f)));
    Frames(3);
    EXPECT_FALSE(handle->dragging());
    EXPECT_TRUE(bridge->isStationary());
    EXPECT_EQ(bridge->currentAngle(), -90.0f);
    EXPECT_EQ(nav->ReconfigurationCount(), countBefore);
}
