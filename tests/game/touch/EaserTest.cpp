// The eased value shared by the camera rig and the pieces.
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/time/Time.h"
#include "game/touch/Easer.h"

TEST(Easer, ValueClampsWhileTheTimeParameterRunsOn) {
    eng::Time::Reset();
    Easer easer;
    EXPECT_FALSE(easer.isRunning());
    EXPECT_EQ(easer.timeParam(), 0.0f);
    EXPECT_EQ(easer.value(), 0.0f);

    easer.StartFromTo(10.0f, 20.0f, 1.0f);
    eng::Time::BeginFrame(0.25f);
    EXPECT_NEAR(easer.value(), 12.5f, 1e-4f);
    for (int i = 0; i < 4; ++i) eng::Time::BeginFrame(0.25f);
    EXPECT_NEAR(easer.timeParam(), 1.25f, 1e-4f);
    EXPECT_EQ(easer.value(), 20.0f);
    easer.End();
    EXPECT_FALSE(easer.isRunning());

    easer.StartFromTo(3.0f, 7.0f, 0.0f);
    EXPECT_EQ(easer.timeParam(), 1.0f);
    EXPECT_EQ(easer.value(), 7.0f);

    // A curve is read at the unclamped parameter; an overshoot clamps.
    easer.curve = eng::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    easer.StartFromTo(0.0f, 10.0f, 1.0f);
    for (int i = 0; i < 3; ++i) eng::Time::BeginFrame(0.25f);
    EXPECT_EQ(easer.value(), 10.0f);
}
