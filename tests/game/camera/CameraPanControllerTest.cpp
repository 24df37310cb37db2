// The camera rig: zoom limits per mode, pinch, the drag, the rubber band and
// the settle, the eases, and the reference view size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CameraRigFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "game/orientation/OrientationOverrideManager.h"

ENG_REGISTER_TYPE(LinearCurve);

namespace {

using eng::Vector2;
using eng::Vector3;
using Mode = CameraPanController::Mode;

// Half of a 1080 x 1920 screen, in pixels.
const Vector2 kCentre(540.0f, 960.0f);

TEST_F(CameraRigTest, EachModeHasItsZoomLimits) {
    Load();
    struct Case { Mode mode; float minView, maxView; };
    // A view size is 10 divided by the zoom, so a higher zoom gives the smaller limit: normal play
    // runs from zoom 2 (5) to zoom 0.952381 (10.5). Pan mode has equal limits, which is why an
    // ease in that mode cannot change the view size.
    for (const Case& c : {Case{Mode::Normal, 5.0f, 10.5f}, Case{Mode::Cinematic, 5.0f, 10.5f},
                          Case{Mode::Pan, 10.0f, 10.0f}, Case{Mode::Fresco, 10.0f, 12.5f}}) {
        rig->SetMode(c.mode);
        EXPECT_NEAR(rig->minViewSize(), c.minView, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(rig->maxViewSize(), c.maxView, 1e-4f) << static_cast<int>(c.mode);
    }
    rig->SetMode(Mode::Normal);
    EXPECT_NEAR(rig->minCameraModeViewSize(), 3.5f, 1e-4f) << "free zoom reaches 0.35 ref";
    // This is 1 / 1.05, the zoom at which the view is 5 percent larger than the reference: 10 *
    // 1.05 = 10.5.
    EXPECT_FLOAT_EQ(rig->zoomModes[Mode::Normal].farZoom, 0.952381f);
}

TEST_F(CameraRigTest, APinchZoomsBetweenTheLimitsAndLiftingAFingerEasesBack) {
    Load();
    GameTouch& a = Touch(1, {440.0f, 960.0f});
    GameTouch& b = Touch(2, {640.0f, 960.0f});
    // A finger is moved by writing to its touch; the rig picks up the new position in the next
    // frame. The view size scales with the old distance over the new one: 10 * 200 / 400 = 5.
    a.pos.x = 340.0f;
    b.pos.x = 740.0f;
    Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f) << "200 -> 400 px halves the view size to the near limit";
    EXPECT_FLOAT_EQ(rig->zoom(), 2.0f);
    EXPECT_TRUE(rig->canActivateCameraMode());
    // The fingers are now 800 pixels apart, which alone would ask for a view size of 2.5.
    a.pos.x = 140.0f;
    b.pos.x = 940.0f;
    Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f) << "spreading further changes nothing";
    a.pos.x = 490.0f;
    b.pos.x = 590.0f;
    Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.5f) << "pinching together stops at the far limit";
    EXPECT_FALSE(rig->canActivateCameraMode());

    // Lifting one finger ends the pinch and starts an ease at once, before any frame has run. It
    // has to finish within a quarter of a second.
    rig->OnTouchEnded(b);
    EXPECT_TRUE(rig->IsPanning());
    Frames(0.25f);
    EXPECT_FALSE(rig->IsPanning());
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.0f) << "eased back to zoom 1";
    EXPECT_NEAR(glm::length(rigPos()), 0.0f, 1e-4f) << "onto the bounds' centre";
}

TEST_F(CameraRigTest, TwoFingersOnOnePixelNeverMakeTheViewSizeInfiniteOrNaN) {
    Load();
    // Both fingers start at distance 0, which cannot serve as a divisor or as a starting distance
    // for the scale.
    GameTouch& a = Touch(1, kCentre);
    GameTouch& b = Touch(2, kCentre);
    Frame();
    EXPECT_TRUE(std::isfinite(cam->orthographicSize));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.0f);
    // Apart again: the pinch starts from here, without a jump.
    a.pos.x -= 100.0f;
    b.pos.x += 100.0f;
    Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.0f);
    // The previous frame made 200 pixels the starting distance, so spreading to 400 halves the
    // view size from 10 to 5.
    a.pos.x -= 100.0f;
    b.pos.x += 100.0f;
    Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
    // Together on one pixel mid-pinch: the last view size holds.
    a.pos = b.pos = kCentre;
    Frame();
    EXPECT_TRUE(std::isfinite(cam->orthographicSize));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
    EXPECT_TRUE(std::isfinite(rigPos().x) && std::isfinite(rigPos().y));
}

TEST_F(CameraRigTest, MoveBackVectorBringsTheViewInsideTheBox) {
    Load();
    cam->SetAspect(0.5f); // view half-size (5, 10) at view size 10
    // The result is the shift to add to the point. For x = 7 the view's right edge is at 12 and
    // the box ends at 10, giving -2. In the box 6 wide, a view at x = 1 sticks out 3 on the right
    // and 1 on the left; the difference gives -2 and moves the view past the centre.
    struct Case { Vector2 box; Vector3 point; Vector3 expected; };
    const Case cases[] = {
        {{20, 40}, {0, 0, 0}, {0, 0, 0}},     // inside
        {{20, 40}, {7, 0, 0}, {-2, 0, 0}},    // out on the right
        {{20, 40}, {-8, 0, 0}, {3, 0, 0}},    // out on the left
        {{20, 40}, {0, 13, 0}, {0, -3, 0}},   // out at the top
        {{6, 40}, {1, 0, 0}, {-2, 0, 0}},     // view wider than the box: -2 x the offset
        {{10, 20}, {1, 0, 0}, {-1, 0, 0}},    // box of the view's size: -1 x the offset, centred
    };
    for (const Case& c : cases) {
        const Vector3 mb = rig->GetMoveBackLS(c.box, c.point);
        EXPECT_NEAR(mb.x, c.expected.x, 1e-5f) << c.box.x << " " << c.point.x << "," << c.point.y;
        EXPECT_NEAR(mb.y, c.expected.y, 1e-5f) << c.box.x << " " << c.point.x << "," << c.point.y;
        EXPECT_EQ(mb.z, 0.0f);
    }
}

TEST_F(CameraRigTest, ZoomOutEndsWhereTheFarViewFitsAndSnapToCentreOnTheCentre) {
    Load();
    cam->SetAspect(0.5f);
    // The far view is wider than the bounds, so the shift is -2 times the offset: from x = 1 the
    // rig ends at 1 - 2 = -1, not at the centre.
    camObj->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
    rig->StartZoomOut(1.0f);
    Frames(1.1f);
    EXPECT_FALSE(rig->IsPanning());
    EXPECT_NEAR(rigPos().x, -1.0f, 1e-4f) << "both horizontal overshoots positive: the shift is their difference";
    EXPECT_NEAR(rig->zoom(), 0.952381f, 1e-5f);

    camObj->transform()->SetLocalPosition({3.0f, 2.0f, 0.0f});
    rig->StartZoomSnapToCentre();
    Frames(0.25f);
    EXPECT_NEAR(rigPos().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rigPos().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rig->zoom(), 1.0f);
}

TEST_F(CameraRigTest, OneFingerInFreeZoomShowsAnOvershootOfTwoAsOnePointTwo) {
    // At view size 10 a 1080 x 1920 screen shows 11.25 x 20 units, exactly these bounds, so a drag
    // in any direction is an overshoot.
    Load("", "[11.25, 20]");
    rig->SetAllowFreeZoom(true);
    GameTouch& finger = Touch(1, kCentre);
    // The screen's 1920 pixels cover 20 units, so 192 pixels are 2 units.
    finger.pos.y -= 192.0f; // 2 units: the view is asked to go 2 up, past the top
    // The finger stays put for three frames, and the result must not creep: the band has to work
    // from the full drag and not from a position it has already shortened.
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_NEAR(rigPos().y, 1.2f, 1e-3f) << "frame " << i;
    }
}

TEST_F(CameraRigTest, OneFingerInNormalPlayHoldsTheViewStill) {
    Load();
    GameTouch& finger = Touch(1, kCentre);
    // The rig is checked twice, while the finger is held and after it is lifted, because a release
    // could still set off a glide from a move that had no visible effect.
    finger.pos += Vector2(300.0f, -200.0f);
    Frames(0.2f);
    EXPECT_NEAR(glm::length(rigPos()), 0.0f, 1e-4f);
    rig->OnTouchEnded(finger);
    Frames(0.5f);
    EXPECT_NEAR(glm::length(rigPos()), 0.0f, 1e-4f) << "still positions give no momentum";
}

TEST_F(CameraRigTest, TheSettleReturnsIntoTheBoundsWithoutOvershootingAtAnyFrameTime) {
    // The scene is loaded again for each frame time so that both runs start alike. The half-second
    // step is the hard case: a pull simply proportional to the frame time could jump past the
    // edge.
    for (float dt : {1.0f / 60.0f, 0.5f}) {
        Load();
        cam->SetAspect(0.5f);
        camObj->transform()->SetLocalPosition({8.0f, -13.0f, 0.0f}); // 3 out on the right, 3 below
        for (int i = 0; i < 200; ++i) {
            // With a view of half-size (5, 10) the edges of the allowed range are x = 5 and y =
            // -10. Checking every frame catches a swing past them that the final position would
            // hide.
            Frame(dt);
            ASSERT_GE(rigPos().x, 5.0f - 1e-4f) << "dt " << dt;
            ASSERT_LE(rigPos().y, -10.0f + 1e-4f) << "dt " << dt;
        }
        EXPECT_NEAR(rigPos().x, 5.0f, 1e-3f);
        EXPECT_NEAR(rigPos().y, -10.0f, 1e-3f);
    }
}

TEST_F(CameraRigTest, AHorizontalLimitBelowZeroHoldsItsLowerBound) {
    // Bounds far smaller than the view: -L > L, and the clamp gives -L.
    Load("", "[0.5, 0.5]");
    Touch(1, kCentre);
    camObj->transform()->SetLocalPosition({2.0f, 0.0f, 0.0f});
    Frame();
    const float viewWidth = rig->visibleAspectRatio() * 2.0f * cam->orthographicSize;
    // The bounds' 0.5 is scaled by the far zoom and the widest visible aspect, then halved:
    // 0.6125. At aspect 0.5625 and view size 10, half the view is 5.625, so the limit is -5.0125.
    // The range is then inverted, and x = 2, being under its lower end of 5.0125, is raised to
    // that.
    const float limit = 0.5f * (1.0f / 0.952381f) * 0.5f * (7.0f / 3.0f) - 0.5f * viewWidth;
    ASSERT_LT(limit, 0.0f);
    EXPECT_NEAR(rigPos().x, -limit, 1e-3f);
    EXPECT_TRUE(std::isfinite(rigPos().y));
}

TEST_F(CameraRigTest, MissingReferencesLogOneErrorAndLeaveTheRigInert) {
    // Capturing begins before the load, so an error raised while the scene is being built counts
    // too.
    eng::LogCapture capture;
    const std::string text = R"({"objects": [{"id": 2, "name": "Main Camera", "components": [
        {"type": "Camera", "orthographic": true, "orthographicSize": 10}, {"type": "CameraPanController"}]}]})";
    const eng::Json file = eng::Json::parse(text);
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("Bare", [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "Bare"); }));
    // Load is not used here, so the fixture's pointers are set by hand before its touch and frame
    // helpers are called.
    camObj = eng::GameObject::Find("Main Camera");
    rig = camObj->GetComponent<CameraPanController>();
    cam = camObj->GetComponent<eng::Camera>();
    EXPECT_TRUE(rig->inert());
    // A pinch, a zoom-out, a pan and a release follow, so that one logged error covers every entry
    // point tried and none of them changes the view size.
    GameTouch& a = Touch(1, kCentre);
    Touch(2, kCentre + Vector2(10.0f, 0.0f));
    a.pos.x -= 300.0f;
    rig->StartZoomOut(0.5f);
    rig->StartPanWithZoomIn({3, 3, 3}, 0.5f);
    Frames(1.0f);
    rig->OnTouchEnded(a);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "CameraPanController"));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.0f);
}

TEST_F(CameraRigTest, APanEaseInPanModeHoldsTheViewSizeThenReturnsToNormal) {
    Load();
    rig->SetMode(Mode::Pan);
    // The target is 4 units away over one second. The check at half time finds the rig under way
    // and still in pan mode; the return to normal play comes with the end of the ease.
    rig->StartPanWithZoomToDefault({4.0f, 0.0f, 0.0f}, 1.0f);
    Frames(0.5f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.0f);
    EXPECT_GT(rigPos().x, 1.0f);
    EXPECT_EQ(rig->mode(), Mode::Pan);
    Frames(0.6f);
    EXPECT_EQ(rig->mode(), Mode::Normal);
    EXPECT_FALSE(rig->IsPanning()) << "already at zoom 1: no snap follows";
}

TEST_F(CameraRigTest, ADoubleTapZoomsInAndThenOut) {
    Load(R"(, "doubleTapToZoom": true)");
    GameTouch& tap = Touch(1, kCentre);
    // The count is set after the touch has begun, so the double tap is judged when the touch ends.
    // The first takes zoom 1 to the near limit of 2, and the second, starting from there, goes to
    // the far limit.
    tap.tapCount = 2;
    rig->OnTouchEnded(tap);
    Frames(0.3f);
    EXPECT_FLOAT_EQ(rig->zoom(), 2.0f);
    GameTouch& again = Touch(2, kCentre);
    again.tapCount = 2;
    rig->OnTouchEnded(again);
    Frames(0.3f);
    EXPECT_NEAR(rig->zoom(), 0.952381f, 1e-5f);
}

TEST_F(CameraRigTest, ATouchOfferedAgainIsHeldOnceAndASecondFingerStillPinches) {
    Load();
    GameTouch& a = Touch(1, {440.0f, 960.0f});
    // If the same touch filled both places, the second finger would be refused and no pinch could
    // start.
    rig->OnTouchBegan(a); // a re-offered tap
    EXPECT_EQ(rig->touchCount(), 1);
    GameTouch& b = Touch(2, {640.0f, 960.0f});
    EXPECT_EQ(rig->touchCount(), 2);
    a.pos.x = 340.0f;
    b.pos.x = 740.0f;
    Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
    GameTouch& third = Touch(3, kCentre);
    EXPECT_EQ(rig->touchCount(), 2) << "a third touch is refused";
    // Ending a touch that was refused must not free a place held by one of the other two.
    rig->OnTouchEnded(third);
    EXPECT_EQ(rig->touchCount(), 2);
}

// ---- reference view size ----

class Landscape : public IOrientationOverrideProjectPlatformConfiguration {
    bool IsLandscape() override { return true; }
};
class Portrait : public IOrientationOverrideProjectPlatformConfiguration {
    bool IsLandscape() override { return false; }
};

TEST(CameraAspectController, ReferenceSizeFollowsTheScreenInPortraitAndIsFixedInLandscape) {
    eng::Screen::SetSize(1080, 1920);
    OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<Portrait>());
    EXPECT_NEAR(CameraAspectController::CalculateReferenceOrthographicSize(), 16.4f, 1e-4f);
    eng::GameObject::Create("UICamera");
    // The result grows with the layout width over 768: a width of 1152 gives 16.4 * 1.5 = 24.6.
    CameraAspectController::uiLayoutWidth() = [] { return 768.0f * 1.5f; };
    EXPECT_NEAR(CameraAspectController::CalculateReferenceOrthographicSize(), 24.6f, 1e-4f) << "scaled by the layout width";
    // Registering again replaces the portrait configuration. The layout width is still set to 1152
    // here, so the landscape result shows that neither it nor the screen size counts in that
    // orientation.
    OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<Landscape>());
    EXPECT_FLOAT_EQ(CameraAspectController::CalculateReferenceOrthographicSize(), 13.125669f);
    eng::Screen::SetSize(3000, 1000);
    EXPECT_FLOAT_EQ(CameraAspectController::CalculateReferenceOrthographicSize(), 13.125669f);
    // The hook is static, so it is cleared to keep this width out of later tests.
    CameraAspectController::uiLayoutWidth() = nullptr;
}

TEST_F(CameraRigTest, TheVisibleAspectIsCappedAtSevenThirds) {
    Load();
    // 3.0 lies above the cap of 7/3 and is cut to it, while 1.5 lies below and passes unchanged.
    cam->SetAspect(3.0f);
    EXPECT_FLOAT_EQ(rig->visibleAspectRatio(), 2.3333333f);
    cam->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(rig->visibleAspectRatio(), 1.5f);
}

} // namespace
