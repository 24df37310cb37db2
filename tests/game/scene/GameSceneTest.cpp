// The scene root: its awake, the level-end and quit routing, the crows'
// on-screen rule, pan space and named singletons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/levels/LevelManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/ICameraRig.h"
#include "game/scene/IOnScreenReceiver.h"
#include "game/scene/SceneSingleton.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// Makes the active scene an empty one with this name (the scene's name is
// what the catalogue reads).
void EnterScene(const std::string& name) {
    // The callback adds nothing and reports success, which leaves an empty scene under the given
    // name. A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow(name, [](eng::Scene&) { return true; }));
}

// The root registers itself during AddComponent: tests read GameScene::instance() right after this
// call without running a frame.
GameScene* MakeRoot() { return GameObject::Create("GameScene")->AddComponent<GameScene>(); }

// Sends through the registered root, as other code would, so a root must exist. The ASSERTs
// protect the pointer reads, but on failure they return from Send alone and the calling test goes
// on.
void Send(SceneEvent e) {
    ASSERT_NE(GameScene::instance(), nullptr);
    SceneEventHandler* handler = GameScene::instance()->GetEventHandler(e);
    ASSERT_NE(handler, nullptr);
    handler->Send();
}

// Counts the calls of the hooks the layers above the root install, and
// puts back whatever was installed before.
class HookCounts {
public:
    // The installed lambdas point back at this object, so it must stay alive while they can be
    // called. It has to be created before MakeRoot for the awake call to be counted.
    HookCounts() : _saved(GameScene::hooks()) {
        GameScene::hooks().setupQuality = [this] { ++setupQuality; };
        GameScene::hooks().clearLevelProgress = [this] { ++progressCleared; };
        GameScene::hooks().requestWorldSelectPassage = [this] { ++worldSelectRequests; };
    }
    // Without putting the old hooks back, later tests would call lambdas that refer to a destroyed
    // counter.
    ~HookCounts() { GameScene::hooks() = _saved; }
    int setupQuality = 0, progressCleared = 0, worldSelectRequests = 0;

private:
    // Held by value and taken before the constructor body runs, so replacing the live hooks does
    // not touch it.
    SceneRootHooks _saved;
};

// A crow as the root sees it.
class TestCrow : public eng::Behaviour, public IOnScreenReceiver {
public:
    void SetOnScreen(bool onScreen) override { isOnScreen = onScreen; }
    // Starts true, so a false seen later proves that the root has written the flag, and a true
    // under a far-off crow proves that it has not.
    bool isOnScreen = true;
};

// The camera rig as the root sees it.
class TestRig : public eng::Behaviour, public ICameraRig {
public:
    // Hands out a pointer to its own field, valid as long as the rig lives. A size set after
    // AddComponent is therefore seen by the root.
    const eng::Vector2* PanBoundsSize() const override { return &size; }
    bool AllowsFreeZoom() const override { return false; }
    void SetHasMouseWheelFocus(bool) override {}
    eng::Vector2 size{0.0f};
};

// ---- awake ----------------------------------------------------------------------

TEST(GameSceneTest, AwakeRegistersTheRootAndMakesOneHandlerPerEvent) {
    HookCounts hooks;
    EXPECT_EQ(GameScene::instance(), nullptr);
    GameScene* root = MakeRoot();
    EXPECT_EQ(GameScene::instance(), root);
    EXPECT_EQ(hooks.setupQuality, 1);
    // One handler for each event value from 0 to 8.
    EXPECT_EQ(root->eventHandlers().size(), 9u);
    for (int v = 0; v <= 8; ++v) EXPECT_NE(root->GetEventHandler(static_cast<SceneEvent>(v)), nullptr) << v;
    // The first value past the end gives null instead of reading outside the list.
    EXPECT_EQ(root->GetEventHandler(static_cast<SceneEvent>(9)), nullptr);

    // Destroys at once, without waiting for a frame, so the static accessors can be checked on the
    // next lines. With no root they answer null or false and do not fail.
    eng::DestroyImmediate(root->gameObject());
    EXPECT_EQ(GameScene::instance(), nullptr);
    EXPECT_EQ(GameScene::navManager(), nullptr);
    EXPECT_EQ(GameScene::player(), nullptr);
    EXPECT_FALSE(GameScene::logActionSequences());
}

// A subscriber that starts after the root's awake, as every other subscriber does.
class LateSubscriber : public eng::Behaviour {
public:
    // A count the test could not produce, so a handler that was never called differs from one that
    // ran before the root and saw 0 loads.
    std::size_t loadsSeen = 99;
    void Start() override {
        GameScene::instance()->GetEventHandler(SceneEvent::QuitLevel)->EventReceived +=
            {this, &LateSubscriber::Heard};
    }
    // Stores how many loads had been asked for at the moment the event arrived; that number
    // reveals who was called first.
    void Heard() { loadsSeen = LevelManager::Instance().recordedLoads.size(); }
};

TEST(GameSceneTest, TheRootsOwnHandlersRunBeforeSubscribersThatStartLater) {
    MakeRoot();
    auto* late = GameObject::Create("Late")->AddComponent<LateSubscriber>();
    // The late subscriber hooks on in Start, which needs this frame. Sending the event before it
    // would leave 99 in place.
    eng::World::Get().RunFrame(1.0f / 60);
    Send(SceneEvent::QuitLevel);
    EXPECT_EQ(late->loadsSeen, 1u); // the root had already asked for the level select
}

// ---- leaving a level -------------------------------------------------------------------

struct Route {
    const char* scene;       // the level scene the event is sent in
    const char* enteredFrom; // for the windmills: the level select they were entered from
    SceneEvent event;
    LevelName loads;
    bool requestsWorldSelect;
};

class GameSceneRoutingTest : public ::testing::TestWithParam<Route> {};

TEST_P(GameSceneRoutingTest, LoadsTheRightLevelSelect) {
    const Route& r = GetParam();
    // The way out of a windmill depends on the level select it was entered from. So the test first
    // stands in that scene and asks for the windmill from there, letting the manager remember the
    // origin.
    if (r.enteredFrom) {
        EnterScene(r.enteredFrom);
        LevelManager::Instance().LoadLevel(LevelName::Windmill);
    }
    EnterScene(r.scene);
    LevelManager& levels = LevelManager::Instance();
    // Drops the windmill load recorded just above, so that only the load caused by the event is
    // compared.
    levels.recordedLoads.clear();
    // Raised beforehand so that quitting can be seen to lower it.
    levels.showLevelComplete = true;
    HookCounts hooks;
    MakeRoot();

    Send(r.event);

    // Compares the whole list, so a second load or a load of the wrong level fails as well.
    EXPECT_EQ(levels.recordedLoads, (std::vector<LevelName>{r.loads}));
    EXPECT_EQ(hooks.worldSelectRequests, r.requestsWorldSelect ? 1 : 0);
    const LevelName current = LevelManager::CurrentLevel();
    if (r.event == SceneEvent::EndLevel) {
        // Ending records the current level as complete before the player leaves, and the progress
        // within it is cleared once.
        EXPECT_EQ(levels.recordedCompletions, (std::vector<LevelName>{current}));
        EXPECT_EQ(hooks.progressCleared, 1);
    } else {
        EXPECT_TRUE(levels.recordedCompletions.empty());
        EXPECT_EQ(hooks.progressCleared, 0); // quitting keeps the progress
        EXPECT_FALSE(levels.showLevelComplete);
    }
}

// The world select passage is requested for ending Zen, Rebuild and the windmills, but not for
// Intro or Volcano, and no quit row asks for it. The same windmill scene appears with both origins
// to show that the origin, not the scene, picks the level select.
INSTANTIATE_TEST_SUITE_P(
    Routes, GameSceneRoutingTest,
    ::testing::Values(
        Route{"Zen Export", nullptr, SceneEvent::EndLevel, LevelName::LevelSelect, true},
        Route{"Intro Export", nullptr, SceneEvent::EndLevel, LevelName::LevelSelect, false},
        Route{"Rebuild Export", nullptr, SceneEvent::EndLevel, LevelName::LevelSelectExpansion, true},
        Route{"Volcano Export", nullptr, SceneEvent::EndLevel, LevelName::LevelSelectExpansion, false},
        Route{"Windmill Export", "LevelSelectExpansion", SceneEvent::EndLevel, LevelName::LevelSelectExpansion, true},
        Route{"Windmill Export", "LevelSelect", SceneEvent::EndLevel, LevelName::LevelSelect, true},
        Route{"Windmill_blue Export", "LevelSelectExpansion", SceneEvent::EndLevel, LevelName::LevelSelectExpansion,
              true},
        Route{"Windmill Export", "LevelSelectExpansion", SceneEvent::QuitLevel, LevelName::LevelSelectExpansion,
              false},
        Route{"Windmill Export", "LevelSelect", SceneEvent::QuitLevel, LevelName::LevelSelect, false},
        Route{"Volcano Export", nullptr, SceneEvent::QuitLevel, LevelName::LevelSelectExpansion, false},
        Route{"Zen Export", nullptr, SceneEvent::QuitLevel, LevelName::LevelSelect, false},
        // A scene outside the catalogue goes back to the main level select.
        Route{"SomeWorkshopScene", nullptr, SceneEvent::QuitLevel, LevelName::LevelSelect, false},
        Route{"SomeWorkshopScene", nullptr, SceneEvent::EndLevel, LevelName::LevelSelect, false}));

TEST(GameSceneTest, QuitGameAsksTheApplicationToQuit) {
    MakeRoot();
    // The counter is static and may already have been raised, so the test compares with its
    // earlier value.
    const int before = eng::Application::quitRequests();
    Send(SceneEvent::QuitGame);
    EXPECT_EQ(eng::Application::quitRequests(), before + 1);
    EXPECT_TRUE(LevelManager::Instance().recordedLoads.empty());
}

// ---- crows on screen -----------------------------------------------------------------------

class CrowsTest : public ::testing::Test {
protected:
    // A level scene is needed: on the level select the root writes no flags, which a later test
    // checks.
    void SetUp() override { EnterScene("Intro Export"); }

    // A main camera whose rig has bounds of the given size, and a pan space turned
    // half a turn about y (so pan x runs along world -x) at an offset.
    void MakeCamera(eng::Vector2 boundsSize, bool withRig = true) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition(Vector3(2, 1, -10));
        camera = cam->AddComponent<eng::Camera>();
        camera->orthographic = true;
        // Without the rig the main camera offers no bounds, the case the last crow test uses.
        if (withRig) cam->AddComponent<TestRig>()->size = boundsSize;
        GameObject* pan = GameObject::Create("PanSpace");
        pan->transform()->SetPosition(Vector3(8, 4, 0));
        // The quaternion parts are in w, x, y, z order, so this is the half turn about y.
        pan->transform()->SetRotation(eng::Quaternion(0, 0, 1, 0));
        root = MakeRoot();
        root->scenePanSpaceTransform = pan->transform();
        // The root is never handed the crow; it has to find it in the scene.
        crow = GameObject::Create("Crow")->AddComponent<TestCrow>();
    }

    // Puts the crow this far from a camera in pan x and y.
    void PlaceCrow(const eng::Camera* from, float panDx, float panDy) {
        // Works in pan space so that the offsets mean the same as in the root's rule, whichever
        // way the pan transform is turned. MakeCamera must have run, as the root's pan transform
        // is read here.
        Vector3 camPan = GameScene::WorldToPanPoint(from->transform()->position());
        // The depth of 7 is the same in every placement, also where the crow counts as on screen,
        // so depth does not decide.
        crow->transform()->SetPosition(GameScene::PanToWorldPoint(camPan + Vector3(panDx, panDy, 7)));
    }

    eng::Camera* camera = nullptr;
    GameScene* root = nullptr;
    TestCrow* crow = nullptr;
};

TEST_F(CrowsTest, OnScreenWithinOneAndAHalfBoundsSizesOfTheCamera) {
    // With these bounds the limits are 1.5 * 2 = 3 units sideways and 1.5 * 1 = 1.5 units up or
    // down. At 1.4 widths the crow is 2.8 away and counts; at 1.5 widths it is exactly 3 away and
    // does not. Both directions must pass: 1.4 widths with 1.6 heights fails.
    MakeCamera({2.0f, 1.0f});
    struct Case {
        float widths, heights;
        bool onScreen;
    } cases[] = {
        {0, 0, true},     {1.4f, 0, true},   {-1.4f, 0, true}, {1.5f, 0, false}, {-1.5f, 0, false},
        {0, 1.4f, true},  {0, -1.4f, true},  {0, 1.5f, false}, {1.4f, 1.4f, true}, {1.4f, 1.6f, false},
    };
    // The same crow is moved from case to case, so the flag has to change in both directions as it
    // leaves and returns.
    for (const Case& c : cases) {
        PlaceCrow(camera, c.widths * 2.0f, c.heights * 1.0f);
        eng::World::Get().RunFrame(1.0f / 60);
        EXPECT_EQ(crow->isOnScreen, c.onScreen) << c.widths << " widths, " << c.heights << " heights";
    }
}

TEST_F(CrowsTest, TheInvertedCameraAlsoCounts) {
    MakeCamera({2.0f, 1.0f});
    GameObject* other = GameObject::Create("Inverted");
    // The main camera stands at x 2, about 42 units away, so a crow near this camera is far
    // outside the main one's limit of 3. This camera has no rig; the size comes from the main
    // camera's.
    other->transform()->SetPosition(Vector3(-40, 0, -10));
    root->invertedCamera = other->AddComponent<eng::Camera>();
    PlaceCrow(root->invertedCamera.get(), 1.0f, 0.0f);
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_TRUE(crow->isOnScreen);
    // With the reference cleared, the crow has only the main camera left, and the next frame turns
    // its flag off.
    root->invertedCamera = nullptr;
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_FALSE(crow->isOnScreen);
}

TEST_F(CrowsTest, OnTheLevelSelectNoFlagIsWritten) {
    // Replaces the fixture's level scene, so it has to come before MakeCamera creates its objects.
    EnterScene("LevelSelect");
    MakeCamera({2.0f, 1.0f});
    // At 100 units the rule would give false; the flag keeps its starting value of true because
    // nothing is written.
    PlaceCrow(camera, 100.0f, 0.0f);
    eng::World::Get().RunFrames(3);
    EXPECT_TRUE(crow->isOnScreen);
}

TEST_F(CrowsTest, ADestroyedCrowIsSkipped) {
    MakeCamera({2.0f, 1.0f});
    // One frame with the crow alive lets the root get to know it before it is destroyed.
    eng::World::Get().RunFrame(1.0f / 60);
    // The fixture's crow pointer is dead from here on and must not be read again in this test.
    eng::DestroyImmediate(crow->gameObject());
    eng::LogCapture capture;
    eng::World::Get().RunFrames(2);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u);
}

TEST_F(CrowsTest, WithoutTheRigsBoundsTheFlagsStayAndTheGapIsReportedOnce) {
    MakeCamera({2.0f, 1.0f}, /*withRig=*/false);
    PlaceCrow(camera, 100.0f, 0.0f);
    eng::LogCapture capture;
    // Three frames but one error: the missing bounds are reported once, not on each frame.
    eng::World::Get().RunFrames(3);
    // The crow is 100 units out, so a true here means that the flag was left alone, not that the
    // rule passed.
    EXPECT_TRUE(crow->isOnScreen);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "CameraPanController"));
    EXPECT_FALSE(GameScene::IsWorldPointOnScreen(crow->transform()->position(), camera, 3));
}

// ---- pan space --------------------------------------------------------------------------------

TEST(GameScenePanSpaceTest, ConversionsGoThroughThePanTransform) {
    GameScene* root = MakeRoot();
    // Without a pan transform pan space is world space.
    EXPECT_EQ(GameScene::WorldToPanPoint(Vector3(1, 2, 3)), Vector3(1, 2, 3));

    GameObject* pan = GameObject::Create("PanSpace");
    pan->transform()->SetPosition(Vector3(3, -2, 5));
    pan->transform()->SetEulerAngles(Vector3(30, 45, 10));
    // Offset, rotation and scale are all set, so the round trip below fails if the way back leaves
    // out any of them.
    pan->transform()->SetLocalScale(Vector3(2, 2, 2));
    root->scenePanSpaceTransform = pan->transform();

    const Vector3 world(4.5f, 1.25f, -7);
    const Vector3 p = GameScene::WorldToPanPoint(world);
    const Vector3 back = GameScene::PanToWorldPoint(p);
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
    EXPECT_NEAR(back.z, world.z, 1e-4f);
    // The pan origin lands on the transform's own position, since rotation and scale do nothing to
    // a zero vector.
    EXPECT_NEAR(glm::length(GameScene::PanToWorldPoint(Vector3(0)) - Vector3(3, -2, 5)), 0.0f, 1e-5f);
}

TEST(GameScenePanSpaceTest, APanRayStartsOnThePanPlaneWhateverTheDepth) {
    GameScene* root = MakeRoot();
    GameObject* pan = GameObject::Create("PanSpace");
    pan->transform()->SetPosition(Vector3(1, 1, 1));
    pan->transform()->SetRotation(eng::Quaternion(0, 0, 1, 0)); // pan z runs along world -z
    // A scale other than 1 would stretch a direction that was only transformed; the length check
    // at the end shows that it is normalised.
    pan->transform()->SetLocalScale(Vector3(3, 3, 3));
    root->scenePanSpaceTransform = pan->transform();

    // The two points differ only in depth, 5 against 0, and must give the same origin because the
    // depth is dropped.
    eng::Ray deep = GameScene::PanToWorldRay(Vector3(1, 2, 5));
    eng::Ray flat = GameScene::PanToWorldRay(Vector3(1, 2, 0));
    EXPECT_EQ(deep.origin, flat.origin);
    EXPECT_EQ(deep.origin, GameScene::PanToWorldPoint(Vector3(1, 2, 0)));
    EXPECT_NEAR(deep.direction.z, -1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(deep.direction), 1.0f, 1e-6f);
}

TEST(GameScenePanSpaceTest, ScreenLengthsBecomeWorldLengthsThroughTheMainCamera) {
    MakeRoot();
    // Without a main camera the answer is 0, not an error.
    EXPECT_EQ(GameScene::ScreenToWorldLength(100), 0.0f); // no main camera
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->orthographic = true;
    // The orthographic size is half the view height, so 5 gives a view 10 units high, and a tenth
    // of the screen's pixels make one unit.
    camera->orthographicSize = 5;
    const float pixels = static_cast<float>(eng::Screen::height()) / 10.0f; // one world unit
    EXPECT_NEAR(GameScene::ScreenToWorldLength(pixels), 1.0f, 1e-4f);

    // Screen to pan and back again lands on the same pixel.
    const Vector3 screen(100, 200, 10);
    const Vector3 again = GameScene::PanToScreenPoint(GameScene::ScreenToPanPoint(screen, camera), camera);
    EXPECT_NEAR(again.x, 100, 1e-2f);
    EXPECT_NEAR(again.y, 200, 1e-2f);
}

// ---- singletons and the heroine ---------------------------------------------------------------

TEST(GameSceneTest, GetSingletonTakesASnapshotOnItsFirstCall) {
    GameScene* root = MakeRoot();
    GameObject* fade = GameObject::Create("FadeToBlack");
    fade->AddComponent<SceneSingleton>();
    GameObject* late = GameObject::Create("LateSingleton");
    late->AddComponent<SceneSingleton>();
    // Inactive at the moment of the first lookup, which is what keeps it out.
    late->SetActive(false);

    // This first call collects the singletons active now; later calls answer from that collection.
    EXPECT_EQ(root->GetSingleton("FadeToBlack"), fade);
    EXPECT_EQ(root->GetSingleton("LateSingleton"), nullptr);
    EXPECT_EQ(root->GetSingleton("NoSuchThing"), nullptr);

    // Neither activating an object nor creating a new one afterwards adds it: both stay unknown by
    // name.
    late->SetActive(true);
    GameObject::Create("Newcomer")->AddComponent<SceneSingleton>();
    EXPECT_EQ(root->GetSingleton("LateSingleton"), nullptr);
    EXPECT_EQ(root->GetSingleton("Newcomer"), nullptr);
    EXPECT_EQ(root->GetSingleton("FadeToBlack"), fade);
}

TEST(GameSceneTest, TwoSingletonsOfOneNameKeepTheFirstAndSaySo) {
    GameScene* root = MakeRoot();
    GameObject* first = GameObject::Create("Twin");
    first->AddComponent<SceneSingleton>();
    GameObject::Create("Twin")->AddComponent<SceneSingleton>();
    // The capture has to be open before the lookup, because that first call is when the duplicate
    // is found and logged.
    eng::LogCapture capture;
    EXPECT_EQ(root->GetSingleton("Twin"), first);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "Twin"));
}

TEST(GameSceneTest, EnsurePlayerFindsTheObjectNamedPlayer) {
    GameScene* root = MakeRoot();
    // Finding nobody leaves the player null and does not settle the matter: the later call looks
    // again and succeeds.
    root->EnsurePlayer();
    EXPECT_EQ(GameScene::player(), nullptr);
    GameObject* heroine = GameObject::Create("Player");
    root->EnsurePlayer();
    EXPECT_EQ(GameScene::player(), heroine);
    GameObject* other = GameObject::Create("Other");
    root->SetPlayer(other);
    // A player set by hand is kept. The object named Player still exists here, so a fresh search
    // would have brought it back.
    root->EnsurePlayer();
    EXPECT_EQ(GameScene::player(), other);
}

TEST(GameSceneTest, LevelDataReachesTheRootsTargetAndMessageByName) {
    GameScene* root = MakeRoot();
    // Found by string instead of through the class, the way level data reaches it.
    const eng::TypeInfo* type = eng::TypeRegistry::Find("GameScene");
    ASSERT_NE(type, nullptr);
    const eng::MessageInfo* resume = type->FindMessage("ResumeGameFromPopUp");
    ASSERT_NE(resume, nullptr);
    // Time stands still first, so the 1 read afterwards must come from the message.
    eng::Time::SetTimeScale(0);
    // The message takes a string argument, but its content plays no part in resuming.
    resume->invoke(root, "ignored");
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);

    const eng::TargetInfo* indicator = type->FindTarget("StartActivityIndicator");
    ASSERT_NE(indicator, nullptr);
    // Checked before the invoke, because only a target that returns a routine leaves something to
    // step below.
    ASSERT_TRUE(indicator->returnsRoutine);
    auto routine = indicator->invoke(root);
    // The result is optional, so it has to hold a routine before the steps read through it.
    ASSERT_TRUE(routine.has_value());
    EXPECT_TRUE(routine->Step());  // waits one frame
    EXPECT_FALSE(routine->Step()); // then ends
}

} // namespace
