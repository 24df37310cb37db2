/*
 * Pins down how the engine clock behaves, seen through its static interface. A test feeds frame
 * lengths in seconds to BeginFrame, asks FixedStepsForFrame how many fixed steps have come due,
 * and may run them between BeginFixedStep and EndFixedStep. The clock is shared by the whole
 * process, and most of these tests do not reset it themselves, so they count on starting from a
 * freshly reset runtime. Values are compared exactly where nothing can round, and with a tolerance
 * where float sums are involved.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Reset.h"
#include "engine/time/Time.h"

using namespace eng;

TEST(Time, BeforeTheFirstFrame) {
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::unscaledTime(), 0.0f);
    EXPECT_EQ(Time::fixedTime(), 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
    EXPECT_FALSE(Time::inFixedTimeStep());
}

TEST(Time, FramesAdvanceCountDeltasAndTimes) {
    Time::BeginFrame(0.1f);
    Time::BeginFrame(0.25f);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 0.35f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.35f);
    // A negative delta counts as none.
    Time::BeginFrame(-1.0f);
    // The frame is still counted though its delta became zero; time stays at 0.1 + 0.25 = 0.35 and
    // does not run back.
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::time(), 0.35f);
}

TEST(Time, LongFrameIsClampedToMaximumDelta) {
    // Real time must come from the frames here: a wall clock would not show the two seconds that
    // the test only pretends have passed.
    Time::UseFrameClock();
    Time::BeginFrame(2.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f);
    // Real time is real: it saw the whole two seconds.
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 2.0f);
    // The new limit holds from the next frame on: 0.1 is cut to 0.05.
    Time::SetMaximumDeltaTime(0.05f);
    Time::BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.05f);
}

TEST(Time, TimeScaleZeroAndTwo) {
    // With scale 0 the game stands still while unscaled time goes on: ten frames of 0.1 give 1.0
    // unscaled, no scaled time and no fixed steps.
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) {
        Time::BeginFrame(0.1f);
        EXPECT_EQ(Time::FixedStepsForFrame(), 0);
    }
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-6f);
    EXPECT_EQ(Time::frameCount(), 10);

    Time::SetTimeScale(2.0f);
    Time::BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    // 0.1 at scale 2 is 0.2 of game time, so 0.2 / 0.02 = 10 steps. More than 10 would mean that
    // the frozen frames had piled up time for later.
    EXPECT_EQ(Time::FixedStepsForFrame(), 10);

    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(Time, FixedStepCountsNeverLoseOrGainAStep) {
    // frame = 1/frameDen s, fixed step = fixedNum/fixedDen s, scale = scaleNum/scaleDen.
    struct Case { int64_t frameDen, fixedNum, fixedDen, scaleNum, scaleDen; };
    // Several cases land exactly on a step boundary, where a rounding error shows first. With 1/60
    // frames and 1/50 steps, frame 6 reaches 0.1 s and must bring the total to 6 * 50 / 60 = 5,
    // not 4.
    const Case table[] = {
        {30, 1, 50, 1, 1},  {60, 1, 50, 1, 1},  {120, 1, 50, 1, 1}, {60, 1, 50, 2, 1},  {60, 1, 50, 1, 2},
        {60, 1, 60, 1, 1},  {20, 1, 60, 1, 1},  {100, 1, 10, 1, 1}, {60, 1, 60, 7, 10},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "frame 1/" << c.frameDen << ", step " << c.fixedNum << "/" << c.fixedDen
                                        << ", scale " << c.scaleNum << "/" << c.scaleDen);
        // Drops the remainder and the settings of the previous case; it has to come before the two
        // setters, which it would otherwise undo.
        ResetRuntime();
        Time::SetFixedDeltaTime(static_cast<float>(c.fixedNum) / static_cast<float>(c.fixedDen));
        Time::SetTimeScale(static_cast<float>(c.scaleNum) / static_cast<float>(c.scaleDen));
        const float frame = 1.0f / static_cast<float>(c.frameDen);
        int64_t total = 0;
        for (int64_t n = 1; n <= 36000; ++n) {
            Time::BeginFrame(frame);
            total += Time::FixedStepsForFrame();
            // Whole steps in n frames, in exact arithmetic.
            const int64_t expected = n * c.scaleNum * c.fixedDen / (c.frameDen * c.scaleDen * c.fixedNum);
            // The running total is checked after every frame, so a step that comes one frame late
            // fails even if a later frame makes up for it.
            ASSERT_EQ(total, expected) << "after frame " << n;
        }
    }
}

TEST(Time, InsideAFixedStep) {
    Time::BeginFrame(0.05f);
    // 0.05 holds two steps of 0.02 and leaves 0.01 over.
    ASSERT_EQ(Time::FixedStepsForFrame(), 2);
    Time::BeginFixedStep();
    EXPECT_TRUE(Time::inFixedTimeStep());
    // Inside a step, deltaTime and time report the fixed values, so the same code can run in
    // either phase; after EndFixedStep they give the frame's 0.05 again.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::fixedTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::time(), 0.02f);
    Time::EndFixedStep();
    Time::BeginFixedStep();
    EXPECT_FLOAT_EQ(Time::fixedTime(), 0.04f);
    Time::EndFixedStep();
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::time(), 0.05f);
    // The remainder (0.01) carries into the next frame.
    Time::BeginFrame(0.01f);
    // 0.01 carried plus 0.01 new makes exactly one step of 0.02.
    EXPECT_EQ(Time::FixedStepsForFrame(), 1);
}

TEST(Time, LongRunsStayExact) {
    // An hour at 60 frames a second: a float running sum would be seconds off by now.
    for (int i = 0; i < 216000; ++i) Time::BeginFrame(1.0f / 60.0f);
    EXPECT_EQ(Time::frameCount(), 216000);
    EXPECT_NEAR(Time::timeAsDouble(), 3600.0, 1e-3);
    // Near 3600 neighbouring floats lie about 0.00024 apart, and 1/60 rounded to a float adds
    // about 0.0002 over the hour, so 1e-3 leaves room for both but not for a drifting sum.
    EXPECT_NEAR(Time::time(), 3600.0f, 1e-3f);
    EXPECT_NEAR(Time::unscaledTime(), 3600.0f, 1e-3f);
}

TEST(Time, RealtimeSources) {
    // Default: a steady clock, never running backwards.
    const double a = Time::realtimeSinceStartupAsDouble();
    const double b = Time::realtimeSinceStartupAsDouble();
    EXPECT_GE(a, 0.0);
    EXPECT_GE(b, a);

    double fake = 12.5;
    // The source holds a reference to the local variable, so changing it moves the clock; the
    // source must be replaced before the variable goes out of scope, as UseFrameClock does below.
    Time::SetRealtimeSource([&] { return fake; });
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 12.5f);
    fake = 13.0;
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 13.0f);

    // The frame clock follows the frames exactly, whatever the time scale.
    Time::UseFrameClock();
    Time::SetTimeScale(0.0f);
    EXPECT_EQ(Time::realtimeSinceStartupAsDouble(), 0.0);
    // Each 0.5 is above the default maximum delta of 1/3 and the scale is 0, yet the frame clock
    // adds the full length: 3 * 0.5 = 1.5, which is exact in binary.
    for (int i = 0; i < 3; ++i) Time::BeginFrame(0.5f);
    EXPECT_EQ(Time::realtimeSinceStartupAsDouble(), 1.5);

    Time::SetRealtimeSource(nullptr);
    EXPECT_LT(Time::realtimeSinceStartupAsDouble(), 1000.0);
}

TEST(Time, ResetReturnsToTheFirstState) {
    // Puts the clock in as unusual a state as it can: 0.07 at scale 3 is 0.21, which gives two
    // steps of 0.1 with 0.01 left over, and the reset comes while a step is still open.
    Time::SetTimeScale(3.0f);
    Time::SetFixedDeltaTime(0.1f);
    Time::SetRealtimeSource([] { return 99.0; });
    Time::BeginFrame(0.07f);
    Time::FixedStepsForFrame();
    Time::BeginFixedStep();
    ResetRuntime();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_LT(Time::realtimeSinceStartup(), 99.0f);
    // The carried remainder is gone too.
    Time::BeginFrame(0.019f);
    // 0.019 alone is short of a 0.02 step; with the old 0.01 still there it would be 0.029 and
    // give one.
    EXPECT_EQ(Time::FixedStepsForFrame(), 0);
}
