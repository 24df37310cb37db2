// One tap, end to end, in the test scene TestTapToWalk: a row of flat tiles
// A, B, C, a stair up to tile D, an island tile E the heroine cannot reach, a
// UI button over tile C, the navigation service, the heroine with her walker
// and tap input, and the main camera with the touch hub. Frames are 1/64 s so
// that her progress (three steps a second, 3/64 of a step a frame) adds up
// exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioEvents.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "engine/time/Time.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/NavBrushTouchProxy.h"
#include "game/character/PlayerInput.h"
#include "game/character/WalkDestination.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavIndicator.h"
#include "game/nav/NavManager.h"
#include "game/nav/NavRequest.h"
#include "game/scene/GameScene.h"
#include "game/touch/GameTouch.h"
#include "game/touch/GameTouchable.h"
#include "game/touch/TouchHandler.h"

namespace {

using eng::GameObject;
using eng::Vector2;
using State = BaseLocomotion::LocomotionState;

constexpr float kFrame = 1.0f / 64.0f;

class TapToWalk : public ::testing::Test {
protected:
    void SetUp() override {
        // Test scenes lie among the game's but the project does not list them.
        eng::SceneManager::AddTestSceneFolder(eng::Folders::AssetsPath() / "scenes");
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("TestTapToWalk"));
        ASSERT_EQ(Brush("Stair")->type, NavBrushComponent::Type::Stairs);
        input = &eng::Input::UseSource<eng::TestInputSource>();
        her = GameObject::Find("Player")->GetComponent<CharacterLocomotion>();
        tapInput = her->GetComponent<PlayerInput>();
        hub = eng::Camera::main()->GetComponent<TouchHandler>();
        nav = GameScene::navManager();
        ASSERT_NE(her, nullptr);
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(nav, nullptr);
        // Past the input cooldown that runs from the start of game time.
        Frames(40);
        ASSERT_EQ(her->lastValidBrush(), Brush("TileA"));
    }

    static NavBrushComponent* Brush(const char* name) {
        return GameObject::Find(name)->GetComponent<NavBrushComponent>();
    }
    static Vector2 ScreenOf(const char* name) {
        eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(Brush(name)->transform()->position());
        return {s.x, s.y};
    }
    static void Frame() { eng::World::Get().RunFrame(kFrame); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A touch that begins and ends at one screen point; gives the frame of the lift.
    int Tap(Vector2 at, int finger = 0) {
        input->TouchDown(finger, at);
        Frame();
        input->TouchUp(finger, at);
        Frame();
        return eng::Time::frameCount();
    }

    // Runs frames until she stands idle (at most `limit`), noting each brush
    // she reaches and the frame she reaches it in.
    struct Arrival {
        std::string brush;
        int frame;
    };
    std::vector<Arrival> WalkUntilIdle(int limit = 400) {
        std::vector<Arrival> out;
        NavBrushComponent* at = her->lastValidBrush();
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (her->lastValidBrush() != at) {
                at = her->lastValidBrush();
                out.push_back({at->objectName(), eng::Time::frameCount()});
            }
            if (her->locoState() == State::LocoIdle && her->lastValidBrush() == her->targetBrush() && i > 4) break;
        }
        return out;
    }

    // The frame in which step n (1-based) of a walk ends: the first frame after
    // n / (steps a second) seconds of walking, counted from the frame after the
    // one in which she took the route.
    static int StepEnd(int takenFrame, int step, int stepsPerSecond) {
        return takenFrame + static_cast<int>(std::floor(64.0 * step / stepsPerSecond)) + 1;
    }

    static int MarkerSounds() {
        int n = 0;
        for (const eng::AudioCall& call : eng::AudioEvents::Recorded()) n += call.name == "User/NavDestination";
        return n;
    }
    static std::size_t NoRouteErrors(const eng::LogCapture& log) {
        std::size_t n = 0;
        for (const std::string& m : log.Messages(eng::LogLevel::Error))
            n += m.find("answered with no route") != std::string::npos;
        return n;
    }
    // Stands her on a tile made after the graph was built, so no request
    // from where she is can start.
    NavBrushComponent* PutHerOffTheGraph() {
        GameObject* go = GameObject::Create("Outside");
        go->transform()->SetPosition({0.0f, 0.0f, -3.0f});
        auto* outside = go->AddComponent<NavBrushComponent>();
        her->SetLocomotionNodes(outside, eng::Vector3(1.0f, 0.0f, 0.0f));
        return outside;
    }

    eng::TestInputSource* input = nullptr;
    CharacterLocomotion* her = nullptr;
    PlayerInput* tapInput = nullptr;
    TouchHandler* hub = nullptr;
    NavManager* nav = nullptr;
};

TEST_F(TapToWalk, ATapOnABrushWalksHerThereAlongTheRouteAtThreeStepsASecond) {
    const int lift = Tap(ScreenOf("TileD"));
    EXPECT_EQ(tapInput->lastInputDestination(), Brush("TileD"));
    EXPECT_EQ(GameScene::navIndicator()->brush(), Brush("TileD"));

    // The service starts the search in the next frame and completes it in the
    // one after; she takes the route in that frame's late update.
    const int taken = lift + 2;
    const std::vector<Arrival> arrivals = WalkUntilIdle();
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_EQ(arrivals[0].brush, "TileB");
    EXPECT_EQ(arrivals[0].frame, StepEnd(taken, 1, 3));
    EXPECT_EQ(arrivals[1].brush, "TileC");
    EXPECT_EQ(arrivals[1].frame, StepEnd(taken, 2, 3));
    // The stair's phases are timed by their clips; she has none here, so each
    // phase lasts a walk step (a third of a second, 22 frames of 1/64 s)
    // instead of ending in the frame it starts: onto the stair, then off it onto D.
    EXPECT_EQ(arrivals[2].brush, "Stair");
    EXPECT_GE(arrivals[2].frame - arrivals[1].frame, 22);
    EXPECT_EQ(arrivals[3].brush, "TileD");
    EXPECT_GE(arrivals[3].frame - arrivals[2].frame, 22);
    EXPECT_LE(arrivals[3].frame - arrivals[1].frame, 2 * 22 + 4);

    EXPECT_EQ(her->locoState(), State::LocoIdle);
    EXPECT_EQ(her->targetBrush(), Brush("TileD"));
    const eng::Vector3 d = her->transform()->position() - Brush("TileD")->transform()->position();
    EXPECT_LT(glm::dot(d, d), 1e-8f);
}

TEST_F(TapToWalk, SheIsHalfWayAcrossTheJoinMidStep) {
    const int lift = Tap(ScreenOf("TileB"));
    const int taken = lift + 2;
    // 11 walk frames are 33/64 of the step; the placement of a frame uses the
    // progress before that frame's advance (30/64).
    while (eng::Time::frameCount() < taken + 11) Frame();
    EXPECT_EQ(her->locoState(), State::LocoWalk);
    EXPECT_NEAR(her->interpT, 33.0f / 64.0f, 1e-6f);
    EXPECT_EQ(her->currentBrush(), Brush("TileB"));
    EXPECT_NEAR(her->transform()->position().x, 30.0f / 64.0f, 1e-4f);
    EXPECT_NEAR(her->transform()->position().y, 0.0f, 1e-4f);
}

TEST_F(TapToWalk, ATapWhileSheStepsIsPlannedFromTheBrushSheIsSteppingToAndTakenThere) {
    const int lift = Tap(ScreenOf("TileD"));
    const int taken = lift + 2;
    while (eng::Time::frameCount() < taken + 8) Frame();
    ASSERT_EQ(her->targetBrush(), Brush("TileB"));
    Tap(ScreenOf("TileA"));
    EXPECT_EQ(tapInput->navRequest->startBrush.get(), Brush("TileB"));
    // Her old route now ends at the brush she is stepping to.
    ASSERT_EQ(her->currentRoute.size(), 2u);
    const std::vector<Arrival> arrivals = WalkUntilIdle();
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].brush, "TileB");
    EXPECT_EQ(arrivals[0].frame, StepEnd(taken, 1, 3));
    EXPECT_EQ(arrivals[1].brush, "TileA");
    // The new route starts where the step ended, from the beginning of a step.
    EXPECT_EQ(arrivals[1].frame, StepEnd(arrivals[0].frame, 1, 3));
}

TEST_F(TapToWalk, WhileSadSheWalksTwoStepsASecond) {
    her->sad = true;
    const int lift = Tap(ScreenOf("TileB"));
    const std::vector<Arrival> arrivals = WalkUntilIdle();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].frame, StepEnd(lift + 2, 1, 2));
    EXPECT_EQ(her->animSuffix, "Sad");
}

TEST_F(TapToWalk, ATapOnEmptySpaceDoesNotWalkHer) {
    Tap(Vector2(540.0f, 1800.0f));
    Frames(60);
    EXPECT_EQ(her->lastValidBrush(), Brush("TileA"));
    EXPECT_EQ(her->locoState(), State::LocoIdle);
    EXPECT_TRUE(nav->navRequests().empty());
    EXPECT_EQ(GameScene::navIndicator()->brush(), nullptr);
}

TEST_F(TapToWalk, ATapThroughAUIElementDoesNotWalkHerButTheSameTapWithoutItDoes) {
    GameTouchable* button = GameObject::Find("PauseButton")->GetComponent<GameTouchable>();
    input->TouchDown(0, ScreenOf("TileC"));
    Frame();
    ASSERT_NE(hub->GetTouch(0), nullptr);
    EXPECT_EQ(hub->GetTouch(0)->owner.get(), button->gameObject());
    input->TouchUp(0);
    Frames(60);
    EXPECT_EQ(her->lastValidBrush(), Brush("TileA"));
    EXPECT_TRUE(nav->navRequests().empty());

    // The button switched off: the same tap reaches the tile.
    button->isEnabled = false;
    Frames(40);
    Tap(ScreenOf("TileC"));
    const std::vector<Arrival> arrivals = WalkUntilIdle();
    ASSERT_FALSE(arrivals.empty());
    EXPECT_EQ(arrivals.back().brush, "TileC");
}

TEST_F(TapToWalk, ASecondFingerMakesTheFirstTouchTheCamerasAndNobodyWalks) {
    GameObject* camera = eng::Camera::main()->gameObject();
    input->TouchDown(0, ScreenOf("TileB"));
    Frame();
    ASSERT_NE(hub->GetTouch(0), nullptr);
    EXPECT_EQ(hub->GetTouch(0)->owner.get(), her->gameObject());
    input->TouchDown(1, ScreenOf("TileC") + Vector2(0.0f, -300.0f));
    Frame();
    EXPECT_EQ(hub->GetTouch(0)->owner.get(), camera);
    // The second finger reaches neither the UI nor a tile: the camera rig
    // takes it too, so the two fingers pinch.
    EXPECT_EQ(hub->GetTouch(1)->owner.get(), camera);
    input->TouchUp(0);
    input->TouchUp(1);
    Frames(60);
    EXPECT_EQ(her->lastValidBrush(), Brush("TileA"));
    EXPECT_TRUE(nav->navRequests().empty());
}

TEST_F(TapToWalk, ATapDroppedWhileTheRouteIsPlannedKeepsTheMarkerItShowed) {
    eng::AudioEvents::ClearRecord();
    input->TouchDown(0, ScreenOf("TileB"));
    Frame();
    input->TouchUp(0);
    // In the frame of that lift a second finger starts a tap on D; it lifts
    // while the route to B is being searched.
    input->TouchDown(1, ScreenOf("TileD"));
    Frame();
    ASSERT_EQ(tapInput->navRequest->status, NavRequest::RequestStatus::Pending);
    EXPECT_EQ(MarkerSounds(), 1);
    input->TouchUp(1);
    Frame();
    EXPECT_EQ(tapInput->navRequest->status, NavRequest::RequestStatus::Processing);
    // The walk to D is dropped, but the marker it showed stays, with its sound.
    EXPECT_EQ(GameScene::navIndicator()->brush(), Brush("TileD"));
    EXPECT_EQ(tapInput->navRequest->endBrush.get(), Brush("TileB"));
    EXPECT_EQ(MarkerSounds(), 2);

    const std::vector<Arrival> arrivals = WalkUntilIdle();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].brush, "TileB");
}

TEST_F(TapToWalk, AProxyTapDroppedWhileTheRouteIsPlannedAlsoShowsTheMarker) {
    auto* proxy = GameObject::Create("DProxy")->AddComponent<NavBrushTouchProxy>();
    proxy->navBrush = Brush("TileD");
    Tap(ScreenOf("TileB"));
    ASSERT_TRUE(tapInput->IsPlanInProgress());
    eng::AudioEvents::ClearRecord();
    GameTouch tap(7);
    tap.tapCount = 1;
    proxy->OnTouchEnded(tap);
    EXPECT_EQ(GameScene::navIndicator()->brush(), Brush("TileD"));
    EXPECT_EQ(MarkerSounds(), 1);
    EXPECT_EQ(tapInput->navRequest->endBrush.get(), Brush("TileB"));
}

TEST_F(TapToWalk, ATapThatFindsNoRouteDuringAMoveIsPlannedOnceMoreWithoutGrowingTheQueue) {
    nav->NotifyReconfigurationBegan();
    Tap(ScreenOf("TileE"));
    EXPECT_EQ(nav->navRequests().size(), 1u);
    Frames(3);
    ASSERT_EQ(tapInput->navRequest->status, NavRequest::RequestStatus::Complete);
    ASSERT_TRUE(tapInput->navRequest->route.empty());
    // The move ends within a second of the tap: the same request is planned again.
    nav->NotifyReconfigurationEnded();
    Frame();
    EXPECT_NE(tapInput->navRequest->status, NavRequest::RequestStatus::Complete);
    EXPECT_EQ(nav->navRequests().size(), 1u);
    Frames(10);
    EXPECT_EQ(tapInput->navRequest->status, NavRequest::RequestStatus::Complete);
    EXPECT_EQ(nav->navRequests().size(), 1u);
    EXPECT_EQ(her->lastValidBrush(), Brush("TileA"));
}

TEST_F(TapToWalk, ATapFromOffTheGraphDuringAMoveIsAnsweredOnceAndNotPlannedAgain) {
    NavBrushComponent* outside = PutHerOffTheGraph();
    Frames(2);
    eng::LogCapture log;
    nav->NotifyReconfigurationBegan();
    Tap(ScreenOf("TileB"));
    ASSERT_EQ(tapInput->navRequest->startBrush.get(), outside);
    Frames(2);
    ASSERT_EQ(tapInput->navRequest->status, NavRequest::RequestStatus::Complete);
    EXPECT_TRUE(tapInput->navRequest->cannotStart);
    // The move ends within a second: new links cannot start it either.
    nav->NotifyReconfigurationEnded();
    Frames(30);
    EXPECT_EQ(tapInput->navRequest->status, NavRequest::RequestStatus::Complete);
    EXPECT_EQ(NoRouteErrors(log), 1u);
}

TEST_F(TapToWalk, AScriptedWalkFromOffTheGraphIsAnsweredOnceUntilSheOrTheDestinationChanges) {
    WalkDestination* walk = GameObject::Find("TileC")->GetComponent<WalkDestination>();
    PutHerOffTheGraph();
    Frames(2);
    eng::LogCapture log;
    walk->WalkHere();
    Frames(60);
    EXPECT_EQ(NoRouteErrors(log), 1u);
    EXPECT_TRUE(tapInput->navRequest->cannotStart);
    EXPECT_TRUE(walk->pendingArrival());

    // A new destination is a new request, planned (and, from off the graph, answered) again.
    walk->destinationBrush = Brush("TileB");
    Frames(60);
    EXPECT_EQ(NoRouteErrors(log), 2u);
    EXPECT_EQ(tapInput->navRequest->endBrush.get(), Brush("TileB"));

    // Back on the graph she is planned from where she stands and walks there.
    her->SetLocomotionNodes(Brush("TileA"), eng::Vector3(1.0f, 0.0f, 0.0f));
    Frames(5);
    WalkUntilIdle();
    Frame();
    EXPECT_EQ(NoRouteErrors(log), 2u);
    EXPECT_EQ(her->lastValidBrush(), Brush("TileB"));
    EXPECT_FALSE(walk->pendingArrival());
    EXPECT_EQ(tapInput->controlSource(), PlayerInput::ControlSource::User);
}

TEST_F(TapToWalk, TapsAreRefusedDuringACooldown) {
    tapInput->StartMoveInputCooldown(2.0f);
    Tap(ScreenOf("TileB"));
    Frames(60);
    EXPECT_EQ(her->lastValidBrush(), Brush("TileA"));
    EXPECT_TRUE(nav->navRequests().empty());
}

TEST_F(TapToWalk, AScriptedWalkTakesControlUntilSheArrives) {
    WalkDestination* walk = GameObject::Find("TileC")->GetComponent<WalkDestination>();
    // Run the action target by name, as level data does.
    const eng::TargetInfo* target = walk->typeInfo()->FindTarget("WalkHere");
    ASSERT_NE(target, nullptr);
    target->invoke(walk);
    EXPECT_EQ(tapInput->controlSource(), PlayerInput::ControlSource::Game);
    EXPECT_FALSE(tapInput->CanAcceptTouches());
    Frames(5);
    // A tap under game control goes nowhere.
    Tap(ScreenOf("TileD"));
    EXPECT_EQ(tapInput->lastInputDestination(), Brush("TileC"));
    WalkUntilIdle();
    Frame();
    EXPECT_EQ(her->lastValidBrush(), Brush("TileC"));
    EXPECT_EQ(tapInput->controlSource(), PlayerInput::ControlSource::User);
    EXPECT_FALSE(walk->pendingArrival());
}

} // namespace
