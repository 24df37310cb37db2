// The settle physics of the pieces: the notched slider.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/pieces/NotchedSlider.h"

namespace {

// Runs frames of dt until the slider rests (or a minute of game time passes)
// and returns the number of frames run.
int SettleAt(NotchedSlider& slider, float dt) {
    int frames = 0;
    while (!slider.stationary() && frames * dt < 60.0f) {
        // The frame length must be set first, because Advance takes the time it adds from the
        // clock. The other order would advance by the previous frame's length.
        eng::Time::BeginFrame(dt);
        slider.Advance();
        ++frames;
    }
    return frames;
}

// Start is left to the caller, since it decides on the capture from the position and speed, and
// some tests first change the notch type.
NotchedSlider AngleSlider(float pos, float vel) {
    NotchedSlider slider(true, 0.0f, 360.0f, 90.0f);
    slider.pos = pos;
    slider.vel = vel;
    return slider;
}

} // namespace

// The first four values go to the slider's constructor in the same order. The expected position is
// compared exactly, so it must be the notch itself and not a value close to it.
struct SettleCase {
    bool wrapping;
    float min, max, separation;
    float pos, vel;
    float expected;
};

class SliderSettles : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SliderSettles, ExactlyOnItsNotchAtEveryFrameRate) {
    const SettleCase& c = GetParam();
    for (float fps : {30.0f, 60.0f, 120.0f}) {
        eng::Time::Reset();
        NotchedSlider slider(c.wrapping, c.min, c.max, c.separation);
        // Position and speed are set before Start, which uses them to find the notches and to
        // decide whether one captures the slider at once.
        slider.pos = c.pos;
        slider.vel = c.vel;
        slider.Start();
        SettleAt(slider, 1.0f / fps);
        ASSERT_TRUE(slider.stationary()) << fps << " fps";
        // The slider moves in fixed steps whatever the frame rate, so 30, 60 and 120 frames a
        // second must end on the same notch with no tolerance.
        EXPECT_EQ(slider.pos, c.expected) << fps << " fps";
        EXPECT_EQ(slider.vel, 0.0f);
        // More frames leave a resting slider where it is.
        for (int i = 0; i < 10; ++i) {
            eng::Time::BeginFrame(1.0f / fps);
            EXPECT_EQ(slider.Advance(), c.expected) << fps << " fps, frame " << i << " after rest";
        }
    }
}

// Speed decides how far a release runs. From 100 degrees, 150 is too slow to leave the notch at
// 90, 200 carries on to 180, and 1000 ends at 810, the ninth notch: a wrapping position is not
// folded back below 360. On the bounded axis, 2.3 at rest goes to 2, while a speed of 10 runs into
// the bound at 4.
INSTANTIATE_TEST_SUITE_P(
    Releases, SliderSettles,
    ::testing::Values(
        // Angles, wrapping, released at 100 degrees.
        SettleCase{true, 0, 360, 90, 100, 0, 90}, SettleCase{true, 0, 360, 90, 100, 150, 90},
        SettleCase{true, 0, 360, 90, 100, 200, 180}, SettleCase{true, 0, 360, 90, 100, 1000, 810},
        SettleCase{true, 0, 360, 90, 100, -150, 90},
        // Axis units, bounds 0 and 4: at rest to the nearest notch, fast into the bound that is a notch.
        SettleCase{false, 0, 4, 1, 2.3f, 0, 2}, SettleCase{false, 0, 4, 1, 2.3f, 10, 4},
        SettleCase{false, 0, 4, 1, 1.6f, -20, 0}));

TEST(NotchedSlider, ConstantsComeFromTheSeparationGivenAtConstruction) {
    NotchedSlider angles(true, 0, 360, 90);
    EXPECT_EQ(angles.dragLinear(), 1.0f);
    EXPECT_EQ(angles.notchSpringConstLinear(), 360.0f);
    EXPECT_EQ(angles.notchMaxSpeed(), 360.0f);
    EXPECT_EQ(angles.snapMaxSpeed(), 35.0f);
    EXPECT_TRUE(angles.stationary());

    NotchedSlider axis(false, 0, 4, 1);
    EXPECT_EQ(axis.dragLinear(), 5.0f);
    EXPECT_EQ(axis.snapMaxSpeed(), 1.5f);
    // Ordered comparisons with a NaN are false, so this fixes which constants such a separation
    // ends up with: a notch speed of 5, not the 360 of the angles.
    NotchedSlider notANumber(false, 0, 4, std::nanf(""));
    EXPECT_EQ(notANumber.notchMaxSpeed(), 5.0f);

    // A later separation keeps the constants of construction.
    angles.notchSeparation = 15.0f;
    angles.Start();
    EXPECT_EQ(angles.notchMaxSpeed(), 360.0f);
}

TEST(NotchedSlider, NotchIndicesRoundHalfToEvenAndClampToTheBounds) {
    NotchedSlider slider(true, 0, 360, 90);
    // 135 / 90 is 1.5 and rounds up to 2, while 225 / 90 is 2.5 and rounds down to 2. In the same
    // way -0.5 gives 0 and 3.5 gives 4: a tie goes to the even notch.
    EXPECT_EQ(slider.GetNearestNotch(135.0f), 2);
    EXPECT_EQ(slider.GetNearestNotch(225.0f), 2);
    EXPECT_EQ(slider.GetNearestNotch(-45.0f), 0);
    EXPECT_EQ(slider.GetNearestNotch(315.0f), 4);

    NotchedSlider bounded(false, 0, 2, 1);
    // Start works out the first and last notch from the bounds, here 0 and 2. The lookups clamp to
    // them, so 7 gives notch 2 and -3 gives notch 0.
    bounded.Start();
    EXPECT_EQ(bounded.minNotchIdx(), 0);
    EXPECT_EQ(bounded.maxNotchIdx(), 2);
    EXPECT_EQ(bounded.GetNearestNotch(7.0f), 2);
    EXPECT_EQ(bounded.GetNotchBelow(-3.0f), 0);
    EXPECT_EQ(bounded.GetNotchAbove(1.2f), 2);
    // The proximity is 1 on a notch and falls to 0 halfway between two.
    EXPECT_FLOAT_EQ(bounded.GetNotchProximityParam(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(bounded.GetNotchProximityParam(1.5f), 0.0f);
}

TEST(NotchedSlider, CaptureWaitsUntilTheSliderIsSlowerThanTheCaptureSpeed) {
    // The limit itself is still too fast: 360 stays free and 359 is captured.
    NotchedSlider fast = AngleSlider(100.0f, 360.0f);
    fast.Start();
    EXPECT_FALSE(fast.isCaptured());
    NotchedSlider slow = AngleSlider(100.0f, 359.0f);
    slow.Start();
    EXPECT_TRUE(slow.isCaptured());
    EXPECT_EQ(slow.captureNotchIdx(), 1);
    // The notch at 90 lies below the position of 100, so the direction is -1 although the slider
    // is moving upwards.
    EXPECT_EQ(slow.bounceDir(), -1.0f);

    // Drag slows the fast one until a notch takes it.
    int steps = 0;
    while (!fast.isCaptured() && steps < 1000) {
        fast.AdvanceFixed(NotchedSlider::kFixedStep);
        ++steps;
    }
    EXPECT_TRUE(fast.isCaptured());
    EXPECT_LT(std::fabs(fast.vel), 360.0f);
}

TEST(NotchedSlider, ASlowCrossingCloseToTheNotchStopsExactlyOnIt) {
    // Crossing at about 43 degrees/s leaves at 30 % of that, below 35: a stop.
    NotchedSlider slider = AngleSlider(89.9f, 40.0f);
    slider.Start();
    slider.AdvanceFixed(NotchedSlider::kFixedStep);
    EXPECT_TRUE(slider.stationary());
    EXPECT_EQ(slider.pos, 90.0f);

    // Crossing fast keeps only 30 % of the speed and runs on.
    NotchedSlider quick = AngleSlider(88.0f, 300.0f);
    // 30 % of about 300 is 90, above the stopping speed of 35, so it passes the notch. The
    // tolerance of 3 leaves room for the spring and the drag within the step.
    quick.Start();
    quick.AdvanceFixed(NotchedSlider::kFixedStep);
    EXPECT_FALSE(quick.stationary());
    EXPECT_GT(quick.pos, 90.0f);
    EXPECT_NEAR(quick.vel, 0.3f * 300.0f, 3.0f);
}

TEST(NotchedSlider, ABounceNotchReflectsTheSlider) {
    NotchedSlider slider = AngleSlider(85.0f, 200.0f);
    slider.notchType = NotchedSlider::NotchType::Bounce;
    slider.Start();
    ASSERT_TRUE(slider.isCaptured());
    EXPECT_EQ(slider.bounceDir(), 1.0f);
    bool reflected = false;
    for (int i = 0; i < 120 && !reflected; ++i) {
        slider.AdvanceFixed(NotchedSlider::kFixedStep);
        reflected = slider.vel < 0.0f;
    }
    EXPECT_TRUE(reflected);
    // The reflection must happen at the notch and not beyond it, so the slider never shows a
    // position past 90.
    EXPECT_LE(slider.pos, 90.0f);
}

TEST(NotchedSlider, WithoutEdgeBounceABoundThatIsANotchStopsItAtOnce) {
    NotchedSlider slider(false, 0, 4, 1);
    slider.pos = 3.9f;
    slider.vel = 10.0f;
    // Edge bounce is switched off before Start. The bound at 4 is also the fourth notch, so the
    // slider can rest right there.
    slider.DisableEdgeBounce();
    slider.Start();
    // Ten steps are enough to cover the last 0.1 at this speed, but too few to hide a long run of
    // bounces.
    for (int i = 0; i < 10 && !slider.stationary(); ++i) slider.AdvanceFixed(NotchedSlider::kFixedStep);
    EXPECT_TRUE(slider.stationary());
    EXPECT_EQ(slider.pos, 4.0f);
}

TEST(NotchedSlider, StepsOnlyWhileMoreThanOneFixedStepIsOwed) {
    eng::Time::Reset();
    NotchedSlider slider = AngleSlider(100.0f, 0.0f);
    slider.Start();
    // One step owed is not more than one, so nothing moves. The next frame makes it two: one is
    // run, which pulls the slider from 100 towards 90, and the other stays owed.
    eng::Time::BeginFrame(NotchedSlider::kFixedStep);
    EXPECT_EQ(slider.Advance(), 100.0f) << "exactly one step owed waits";
    eng::Time::BeginFrame(NotchedSlider::kFixedStep);
    EXPECT_LT(slider.Advance(), 100.0f);
    EXPECT_GT(slider.timeRemainder, 0.0f) << "one step stays owed: the slider trails by a step";
}

TEST(NotchedSlider, AZeroSeparationLogsAndStaysDefined) {
    // The capture is in place before the slider is built, so it catches the message whether
    // construction or Start logs it.
    eng::LogCapture log;
    NotchedSlider slider(false, 0, 4, 0);
    slider.pos = 1.5f;
    slider.Start();
    EXPECT_TRUE(log.ContainsAny("notch separation must be positive"));
    // 4 / 0 is infinite, and converting that to an int is undefined in C++. INT_MIN is the fixed
    // value given in its place, and the steps below run with it.
    EXPECT_EQ(slider.maxNotchIdx(), INT_MIN);
    for (int i = 0; i < 10; ++i) slider.AdvanceFixed(NotchedSlider::kFixedStep);
    SUCCEED() << "no undefined conversion reached (the sanitizer build checks)";
}
