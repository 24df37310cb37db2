#include <gtest/gtest.h>

#include "game/audio/ValueSmoother.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(ValueSmoother, WithNoEaseUpTimeJumpsUpAtOnceAndEasesDown) {
    ValueSmoother s;
    s.easeUpTime = 0.0f;
    s.easeDownTime = 0.5f;
    s.target = 10.0f;
    EXPECT_EQ(s.Advance(kFrame), 10.0f);
    EXPECT_EQ(s.velocity(), 0.0f);

    s.target = 0.0f;
    float previous = s.smoothedValue();
    int frames = 0;
    while (s.smoothedValue() > 0.0f && frames < 600) {
        s.Advance(kFrame);
        // Critically damped: falls every frame and never passes the target.
        EXPECT_LT(s.smoothedValue(), previous);
        EXPECT_GE(s.smoothedValue(), 0.0f);
        previous = s.smoothedValue();
        ++frames;
    }
    EXPECT_GT(frames, 10);   // it took time
    EXPECT_LT(frames, 600);  // and got there: within clampDist it lands on the target
    EXPECT_EQ(s.smoothedValue(), 0.0f);
    EXPECT_EQ(s.velocity(), 0.0f);
}

TEST(ValueSmoother, FollowsACriticallyDampedSpring) {
    // The ease time is twice the spring's time constant: after one time
    // constant a critically damped step from rest has covered 1 - 2/e.
    ValueSmoother s;
    s.easeUpTime = 1.0f;
    s.clampDist = 0.0f;
    s.target = 100.0f;
    for (int i = 0; i < 30; ++i) s.Advance(kFrame);
    EXPECT_NEAR(s.smoothedValue(), 100.0f * (1.0f - 2.0f / 2.718281828f), 1.0f);
}

TEST(ValueSmoother, TheTargetIsHeldWithinItsLimits) {
    ValueSmoother s;
    s.easeUpTime = 0.0f;
    s.target = 1000.0f;
    EXPECT_EQ(s.Advance(kFrame), 360.0f);
    s.easeDownTime = 0.0f;
    s.target = -1000.0f;
    EXPECT_EQ(s.Advance(kFrame), -360.0f);
}

TEST(ValueSmoother, ResetPutsValueAndTargetTogetherAtRest) {
    ValueSmoother s;
    s.target = 50.0f;
    s.Advance(kFrame);
    ASSERT_NE(s.velocity(), 0.0f);
    s.Reset(3.0f);
    EXPECT_EQ(s.smoothedValue(), 3.0f);
    EXPECT_EQ(s.target, 3.0f);
    EXPECT_EQ(s.velocity(), 0.0f);
    EXPECT_EQ(s.Advance(kFrame), 3.0f);
}

TEST(ValueSmoother, AFrameWithoutTimeLeavesTheValue) {
    ValueSmoother s;
    s.target = 50.0f;
    s.Advance(kFrame);
    const float v = s.smoothedValue();
    EXPECT_EQ(s.Advance(0.0f), v);
}

} // namespace
