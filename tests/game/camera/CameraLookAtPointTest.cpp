// Look-at points and their proxy, the camera shaker and the one-shot render.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraRigFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraLookAtPoint.h"
#include "game/camera/CameraLookAtPointProxy.h"
#include "game/camera/CameraShaker.h"
#include "game/camera/IPanBoundsMover.h"
#include "game/camera/RenderAndDispose.h"

// The pan bounds' animator as a look-at point sees it.
class TestBoundsMover : public eng::Behaviour, public IPanBoundsMover {
public:
    static void Reflect(eng::TypeBuilder<TestBoundsMover>& t) { t.Base<eng::Behaviour>(); }
    bool snapping() const override { return isSnapping; }
    // Public so a test can flip it between frames; a look-at point sees the change through
    // snapping() the next time it asks.
    bool isSnapping = false;
};
ENG_REGISTER_TYPE(TestBoundsMover);

// Runs routines handed to it.
class RoutineHost : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RoutineHost>& t) { t.Base<eng::Behaviour>(); }
};
ENG_REGISTER_TYPE(RoutineHost);

namespace {

using eng::Vector3;
using Mode = CameraPanController::Mode;

class LookAtTest : public CameraRigTest {
protected:
    void SetUp() override {
        // The extra objects open with a comma because they continue the object list of the
        // fixture's scene text. Proxy refers to Look by its id, 20, while EmptyProxy leaves its
        // target out to give the null case a subject.
        Load("", "[20, 40]", R"(,
          {"id": 20, "name": "Look", "position": [5, 2, 30], "components": [{"type": "CameraLookAtPoint"}]},
          {"id": 21, "name": "Proxy", "components": [{"type": "CameraLookAtPointProxy", "target": {"ref": 20}}]},
          {"id": 22, "name": "EmptyProxy", "components": [{"type": "CameraLookAtPointProxy"}]},
          {"id": 23, "name": "Host", "components": [{"type": "RoutineHost"}]})");
        // These lookups have to follow Load, because they search the loaded scene by name. The
        // pointers own nothing and hold only as long as that scene does.
        look = eng::GameObject::Find("Look")->GetComponent<CameraLookAtPoint>();
        host = eng::GameObject::Find("Host")->GetComponent<RoutineHost>();
    }
    CameraLookAtPoint* look = nullptr;
    RoutineHost* host = nullptr;
};

// The scene text gives Look neither bounds nor a controller, so both must come from the point's
// own lookup. Its camera position is (5, 2, 30) less 30 in z, which is (5, 2, 0): the place where
// the rig ends in the tests below.
TEST_F(LookAtTest, ThePointFindsItsBoundsAndRigAndPlacesItsCameraPosition) {
    ASSERT_NE(look->camPosTarget(), nullptr);
    EXPECT_EQ(look->camPosTarget()->name(), "CamPosTarget");
    EXPECT_EQ(look->camPosTarget()->transform()->parent(), look->transform());
    EXPECT_EQ(look->panBounds.get(), bounds);
    EXPECT_EQ(look->panController.get(), rig);
    const Vector3 target = look->camPosTarget()->transform()->position();
    EXPECT_NEAR(glm::length(target - Vector3(5, 2, 0)), 0.0f, 1e-4f) << "30 units back along the view";
}

// The ease lasts between 1.0 and 2.1 seconds. After one second x lies strictly between 1 and 4 on
// its way from 0 to 5, which proves a gradual move; the view size stays at 10 because pan mode
// allows no other.
TEST_F(LookAtTest, ZoomInInPanModeMovesWithoutZoomingForTheDurationThenTheRigIsNormalAgain) {
    eng::RoutineHandle run = host->StartRoutine(look->LookAtWithZoomIn());
    EXPECT_FALSE(run.IsDone());
    EXPECT_EQ(rig->mode(), Mode::Pan);
    EXPECT_EQ(rig->lookAtPoint(), look);
    // No frame has run since the routine started, so the bounds are moved to the destination in
    // the routine's first step, ahead of the rig.
    EXPECT_NEAR(glm::length(bounds->transform()->position() - Vector3(5, 2, 0)), 0.0f, 1e-4f);
    Frames(1.0f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.0f);
    EXPECT_GT(rigPos().x, 1.0f);
    EXPECT_LT(rigPos().x, 4.0f);
    EXPECT_FALSE(run.IsDone());
    Frames(1.1f);
    EXPECT_TRUE(run.IsDone());
    EXPECT_EQ(rig->mode(), Mode::Normal);
    EXPECT_NEAR(glm::length(rigPos() - Vector3(5, 2, 0)), 0.0f, 1e-3f);
}

TEST_F(LookAtTest, ALookAtWhereTheRigAlreadyIsEndsInItsFirstStep) {
    // With Look at z 30 straight ahead, the camera position becomes (0, 0, 0), where the rig
    // already stands. There is no distance to ease over, so the routine is done before
    // StartRoutine returns and no frame is needed.
    look->transform()->SetPosition({0, 0, 30});
    eng::RoutineHandle run = host->StartRoutine(look->LookAtWithZoomToDefault());
    EXPECT_TRUE(run.IsDone());
    EXPECT_FALSE(rig->IsPanning());
}

TEST_F(LookAtTest, ImmediateZoomOutCompletesAtTheRigsNextZoomStep) {
    // This is a plain call, not a routine, so nothing needs to be started on the host; the single
    // frame that follows is what carries the rig to its end.
    look->LookAtWithZoomOutImmediate();
    Frame();
    EXPECT_FALSE(rig->IsPanning());
    EXPECT_NEAR(glm::length(rigPos() - Vector3(5, 2, 0)), 0.0f, 1e-4f);
}

TEST_F(LookAtTest, TheProxyRunsItsTargetsRoutineAndWithoutATargetEndsAtOnce) {
    auto* proxy = eng::GameObject::Find("Proxy")->GetComponent<CameraLookAtPointProxy>();
    auto* empty = eng::GameObject::Find("EmptyProxy")->GetComponent<CameraLookAtPointProxy>();
    // The empty proxy has to go first: the rig's look-at point is still null here, so the check
    // below can show that neither call reached the rig. Once the other proxy has run, that field
    // holds Look.
    eng::RoutineHandle none = host->StartRoutine(empty->LookAtWithZoomIn());
    EXPECT_TRUE(none.IsDone());
    empty->LookAtWithZoomOutImmediate();
    EXPECT_EQ(rig->lookAtPoint(), nullptr);

    eng::RoutineHandle run = host->StartRoutine(proxy->LookAtWithZoomOut());
    EXPECT_EQ(rig->lookAtPoint(), look);
    Frames(1.0f);
    EXPECT_FALSE(run.IsDone());
    Frames(1.1f);
    EXPECT_TRUE(run.IsDone());
}

TEST_F(LookAtTest, WhileTheBoundsSnapThePointTakesTapsAndWaitForZoomEndWaits) {
    // The mover must be on the bounds before Look2 starts, and the frame after AddComponent is
    // what starts it. The point from SetUp started without a mover and would not serve here.
    auto* mover = eng::GameObject::Find("Bounds")->AddComponent<TestBoundsMover>();
    // The mover is looked up when the point starts: a new point finds it.
    auto* go = eng::GameObject::Create("Look2");
    auto* second = go->AddComponent<CameraLookAtPoint>();
    Frame();
    GameTouch touch(7);
    EXPECT_FALSE(second->AcceptTouch(touch));
    mover->isSnapping = true;
    EXPECT_TRUE(second->AcceptTouch(touch));
    // The wait is tied to the flag and not to a duration: it is still pending after 0.1 seconds of
    // snapping and ends within one frame of the flag being cleared.
    eng::RoutineHandle wait = host->StartRoutine(second->WaitForZoomEnd());
    Frames(0.1f);
    EXPECT_FALSE(wait.IsDone());
    mover->isSnapping = false;
    Frame();
    EXPECT_TRUE(wait.IsDone());
}

TEST(LookAtWithoutRig, LogsOneErrorAndDoesNothing) {
    // The capture is opened before the scene is built, so an error logged at any stage is counted.
    // The total is read after both a routine and a direct call, which shows that repeated use does
    // not repeat the message.
    eng::LogCapture capture;
    const eng::Json file = eng::Json::parse(R"({"objects": [
        {"id": 1, "name": "Look", "components": [{"type": "CameraLookAtPoint"}]},
        {"id": 2, "name": "Host", "components": [{"type": "RoutineHost"}]}]})");
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("Bare", [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "Bare"); }));
    eng::World::Get().RunFrame(kFrame);
    auto* look = eng::GameObject::Find("Look")->GetComponent<CameraLookAtPoint>();
    auto* host = eng::GameObject::Find("Host")->GetComponent<RoutineHost>();
    EXPECT_TRUE(host->StartRoutine(look->LookAtWithZoomIn()).IsDone());
    look->LookAtWithZoomOutImmediate();
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
}

// ---- shaker ----

TEST(CameraShaker, TheBurstEnvelopeHoldsThenFadesSmoothly) {
    CameraShaker shaker;
    struct Case { float timer, amplitude; };
    // The product stays at 3 up to 0.5 seconds and reaches 0 at 2.5. At 1.5, halfway through the
    // two-second fade, it is half of 3. The case at 100 checks that it stays at 0 long after the
    // end.
    for (const Case& c : {Case{0.25f, 3.0f}, Case{0.5f, 3.0f}, Case{1.5f, 1.5f}, Case{2.5f, 0.0f}, Case{100.0f, 0.0f}}) {
        shaker._shaketimer = c.timer;
        EXPECT_NEAR(shaker.noiseShakeMagnitude * shaker.Amplitude(), c.amplitude, 1e-5f) << c.timer;
    }
    shaker.forceShake = true;
    // At 5 seconds an unforced burst would have faded to 0, so a full amplitude here can only come
    // from forceShake.
    shaker._shaketimer = 5.0f;
    EXPECT_FLOAT_EQ(shaker.Amplitude(), 1.0f) << "forced: full until ended";
    EXPECT_NEAR(shaker.shakeFrequency, 11.111111f, 1e-5f);
}

TEST(CameraShaker, ShakesSidewaysAndFastForwardSkipsAllButTheEnd) {
    auto* go = eng::GameObject::Create("Shaker");
    go->transform()->SetLocalPosition({4, 5, 6});
    auto* shaker = go->AddComponent<CameraShaker>();
    eng::World::Get().RunFrame(kFrame);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0.0f)) << "starts faded, held at the parent's origin";
    shaker->ActivateShake();
    eng::World::Get().RunFrame(0.01f);
    // One frame of 0.01 seconds at 100/9 cycles per second turns the phase by 40 degrees from
    // zero, so x is 3 * sin(40°), about 1.928. The burst is still in its hold, so no fade enters
    // the result.
    const float expected = 3.0f * std::sin(2.0f * 3.14159265f * (100.0f / 9.0f) * 0.01f);
    EXPECT_NEAR(go->transform()->localPosition().x, expected, 1e-4f);

    bool fastForward = true;
    // The hook is shared by all shakers and captures a local by reference, so it must be cleared
    // before this function returns.
    CameraShaker::isFastForwarding() = [&] { return fastForward; };
    // 50 serves as a marker: had any of the three calls below restarted the burst, the timer would
    // no longer read 50.
    shaker->_shaketimer = 50.0f;
    shaker->StartShake();
    shaker->ActivateShake();
    shaker->StunShake();
    EXPECT_FLOAT_EQ(shaker->_shaketimer, 50.0f);
    EXPECT_FALSE(shaker->forceShake);
    EXPECT_TRUE(shaker->_allowProceduralShake);
    fastForward = false;
    shaker->StartShake();
    EXPECT_TRUE(shaker->forceShake);
    // Ending is let through even while fast-forwarding; otherwise a forced shake begun before the
    // skip would go on at full amplitude.
    fastForward = true;
    shaker->EndShake();
    EXPECT_FALSE(shaker->forceShake);
    EXPECT_FLOAT_EQ(shaker->_shaketimer, shaker->maxShakeTime) << "the fade starts at once";
    CameraShaker::isFastForwarding() = nullptr;
}

// ---- one-shot render ----

struct DisposeCase { int liveFrames; int rendersBeforeDispose; };
class RenderAndDisposeTest : public ::testing::TestWithParam<DisposeCase> {};

TEST_P(RenderAndDisposeTest, DisposesAfterTheLiveFramesAndLaterRendersAreHarmless) {
    const DisposeCase c = GetParam();
    // liveFrames is spliced in as a number between two raw strings. The component's camera
    // reference points back at its own object, and Kept is left out of disposeObjects as a
    // control.
    const eng::Json file = eng::Json::parse(R"({"objects": [
        {"id": 1, "name": "Cam", "components": [{"type": "Camera"},
          {"type": "RenderAndDispose", "disposeCamera": {"ref": 1, "component": "Camera"},
           "disposeObjects": [{"ref": 2}, {"ref": 3}], "liveFrames": )" + std::to_string(c.liveFrames) + R"(}]},
        {"id": 2, "name": "A"}, {"id": 3, "name": "B"}, {"id": 4, "name": "Kept"}]})");
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("Once", [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "Once"); }));
    eng::World::Get().RunFrame(kFrame); // starts the component; nothing draws yet
    auto* cam = eng::GameObject::Find("Cam")->GetComponent<eng::Camera>();
    // From here every frame renders the enabled camera once.
    eng::Camera::renderCallback = [](eng::Camera&) {};
    // Disposal falls on render liveFrames + 1. With liveFrames 2 this loop checks two renders that
    // leave everything in place and the third disposes; with 0 the loop is skipped and the first
    // render disposes.
    for (int i = 0; i < c.rendersBeforeDispose - 1; ++i) {
        eng::World::Get().RunFrame(kFrame);
        ASSERT_NE(eng::GameObject::Find("A"), nullptr) << "render " << i + 1;
        EXPECT_TRUE(cam->enabled());
    }
    eng::World::Get().RunFrame(kFrame);
    EXPECT_EQ(eng::GameObject::Find("A"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("B"), nullptr);
    EXPECT_NE(eng::GameObject::Find("Kept"), nullptr);
    EXPECT_FALSE(cam->enabled());
    // Rendered again by hand, twice in one frame: nothing is destroyed again.
    cam->Render();
    cam->Render();
    eng::World::Get().RunFrame(kFrame);
    EXPECT_NE(eng::GameObject::Find("Kept"), nullptr);
    // The callback is static and would otherwise stay set for the tests that run after this one.
    eng::Camera::renderCallback = nullptr;
}

INSTANTIATE_TEST_SUITE_P(LiveFrames, RenderAndDisposeTest,
                         ::testing::Values(DisposeCase{0, 1}, DisposeCase{2, 3}));

} // namespace
