// The two-finger edge swipe that opens and closes the developer panel, on a
// 1000 x 2000 screen with a main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/devtools/DeveloperPanel.h"
#include "game/devtools/DeveloperPanelSwipeController.h"

namespace {

using State = DeveloperPanelSwipeController::DevPanelInputState;

// Builds a swipe-triggered panel with simulated fingers and gives the tests helpers that speak in
// viewport fractions. Input changes take effect only when a frame runs, so the helpers end each
// step with one.
class SwipeControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Application::SetDevelopmentBuild(true);
        eng::Screen::SetSize(1000, 2000);
        // The camera, the input source and the settings are all in place before the panel is made,
        // so they are there from its first frame.
        auto* cameraObject = eng::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<eng::Camera>();
        input = &eng::Input::UseSource<eng::TestInputSource>();
        auto settings = std::make_shared<DeveloperPanelSettings>();
        settings->triggerOption = DevPanelTriggerOption::SwipeController;
        DeveloperPanel::settings = settings;
        panel = eng::GameObject::Create("DeveloperPanel")->AddComponent<DeveloperPanel>();
        // The swipe controller is fetched after two frames, once the panel's set-up has made it.
        Frame();
        Frame();
        swipe = panel->swipeController();
        // A failed assertion in SetUp makes the framework skip the test body, so no test runs with
        // a null controller.
        ASSERT_NE(swipe, nullptr);
    }
    static void Frame() { eng::World::Get().RunFrame(1.0f / 60); }
    // Fingers down at viewport x (y mid-screen), moved to x2, one frame each.
    void Drag(int fingers, float x1, float x2) {
        // Viewport fractions become pixels on the 1000 wide screen, so 0.10 is x 100. The fingers
        // sit 100 pixels apart in height and share the same x.
        for (int f = 0; f < fingers; ++f) input->TouchDown(f, {x1 * 1000, 1000.0f + 100 * f});
        // The press needs a frame of its own, so that the start position is recorded before the
        // fingers move.
        Frame();
        for (int f = 0; f < fingers; ++f) input->TouchMove(f, {x2 * 1000, 1000.0f + 100 * f});
        Frame();
    }
    void Release(int fingers) {
        for (int f = 0; f < fingers; ++f) input->TouchUp(f);
        Frame();
    }

    eng::TestInputSource* input = nullptr;
    DeveloperPanel* panel = nullptr;
    DeveloperPanelSwipeController* swipe = nullptr;
};

TEST_F(SwipeControllerTest, OneFingerNeverStartsASwipe) {
    // The same path with two fingers does start a drag, so only the finger count keeps the panel
    // hidden here.
    Drag(1, 0.10f, 0.30f);
    EXPECT_EQ(swipe->state(), State::PanelHidden);
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(SwipeControllerTest, ASwipeFromMidScreenIsIgnoredWhileHidden) {
    Drag(2, 0.5f, 0.8f);
    EXPECT_EQ(swipe->state(), State::PanelHidden);
}

TEST_F(SwipeControllerTest, TwoFingersFromTheEdgeDragAndReleasePastHalfOpensEased) {
    Drag(2, 0.10f, 0.30f);
    EXPECT_EQ(swipe->state(), State::PanelDragging);
    EXPECT_TRUE(panel->isOpen());
    // While dragging, the scalar follows the fingers' viewport x: 600 pixels is 0.6, so the
    // content stands at (0.6 - 1) * 500 = -200.
    for (int f = 0; f < 2; ++f) input->TouchMove(f, {600.0f, 1000.0f + 100 * f});
    Frame();
    EXPECT_FLOAT_EQ(panel->contentOffsetX(), -0.4f * 500);
    Release(2);
    EXPECT_EQ(swipe->state(), State::PanelShowing);
    EXPECT_TRUE(swipe->transitionRunning());
    float last = swipe->currentScaler();
    EXPECT_LT(last, 1.0f);
    // Release has already run the first frame of the slide, so the count starts at one. The limit
    // of 100 ends the loop if the slide never finishes.
    int frames = 1;
    while (swipe->transitionRunning() && frames < 100) {
        Frame();
        EXPECT_GT(swipe->currentScaler(), last);
        last = swipe->currentScaler();
        ++frames;
    }
    EXPECT_FLOAT_EQ(swipe->currentScaler(), 1.0f);
    EXPECT_GT(frames, 3); // eased over several frames, not a jump
    EXPECT_FLOAT_EQ(panel->contentOffsetX(), 0.0f);
    EXPECT_TRUE(panel->panelVisible());
}

TEST_F(SwipeControllerTest, AReleaseRightAfterTheDragStartsGoesByWhereTheFingersAre) {
    Drag(2, 0.10f, 0.80f);
    Release(2); // no frame of dragging in between
    EXPECT_EQ(swipe->state(), State::PanelShowing);
    EXPECT_TRUE(panel->panelVisible());
}

TEST_F(SwipeControllerTest, ReleasingBeforeHalfClosesAtOnce) {
    Drag(2, 0.10f, 0.40f);
    // 0.40 is short of the middle, so the panel closes. Unlike opening, this is not eased: the
    // scaler is exactly 0 after the one frame that Release runs.
    Release(2);
    EXPECT_EQ(swipe->state(), State::PanelHidden);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(panel->panelVisible());
    EXPECT_EQ(swipe->currentScaler(), 0.0f);
}

TEST_F(SwipeControllerTest, WhenShownASwipeFromTheRightEdgeLetsThePanelFollow) {
    Drag(2, 0.10f, 0.80f);
    Release(2);
    // Sixty frames let the opening slide finish, so the new drag starts from a panel at rest.
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_EQ(swipe->state(), State::PanelShowing);
    Drag(2, 0.95f, 0.70f);
    EXPECT_EQ(swipe->state(), State::PanelDragging);
    // The frame inside Drag only switches to dragging. The content follows from the next one,
    // where x 0.70 gives (0.7 - 1) * 500 = -150.
    Frame();
    EXPECT_FLOAT_EQ(panel->contentOffsetX(), -0.3f * 500);
}

TEST_F(SwipeControllerTest, TheEasedSlideMovesAboutAnEighthOfTheWayEachFrame) {
    panel->Close();
    swipe->Toggle(); // a hidden panel slides in
    ASSERT_TRUE(swipe->transitionRunning());
    Frame();
    const float first = swipe->currentScaler();
    // Each frame covers 7.6 * dt of the distance that is left. The first goes from 0 to about
    // 0.1267, the second adds 0.8733 * 0.1267, about 0.1106, so the slide slows down as it nears
    // 1.
    EXPECT_NEAR(first, 7.6f / 60, 1e-4); // 12.7% of the distance
    Frame();
    EXPECT_NEAR(swipe->currentScaler() - first, (1 - first) * 7.6f / 60, 1e-4);
}

TEST_F(SwipeControllerTest, TheCheckForADragFromHidden) {
    struct Case {
        float start, now;
        bool starts;
    };
    // A drag must begin within 0.15 of the left edge: 0.16 fails however far it goes. It must also
    // travel far enough: 0.04 is too little and 0.05 will do.
    const Case cases[] = {{0.10f, 0.30f, true}, {0.15f, 0.25f, true}, {0.16f, 0.50f, false},
                          {0.10f, 0.14f, false}, {0.0f, 0.05f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(DeveloperPanelSwipeController::CanStartDraggingFromHidden({c.start, 0.5f}, {c.now, 0.5f}), c.starts)
            << c.start << " -> " << c.now;
}

} // namespace
