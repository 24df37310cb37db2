// The momentum of the last window of a drag, shared by the camera rig and the
// rotating pieces.
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "game/touch/DragHistory.h"

// The window is 0.2 s long. Momentum is the displacement between the oldest and newest samples
// kept, divided by the window length and not by the time between those two samples.
TEST(DragHistory, ReleaseMomentumIsTheLastWindowOverItsLength) {
    eng::Time::Reset();
    DragHistory history;
    history.AddDatum(0.0f, {0, 0, 0});
    history.AddDatum(0.1f, {5, 0, 0});
    history.AddDatum(0.25f, {10, 0, 0});
    // When the third sample arrives at 0.25 s, the one from 0.1 s is 0.15 s old and stays.
    ASSERT_EQ(history.history().size(), 2u) << "the sample 0.25 s old is dropped";
    eng::Time::BeginFrame(0.25f);
    history.DecayMomentum(0.0f);
    // The kept samples run from x = 5 to x = 10, so the result is 5 / 0.2 = 25. Dividing by their
    // 0.15 s spacing would give about 33.
    EXPECT_NEAR(history.momentum().x, 25.0f, 1e-3f);
    EXPECT_TRUE(history.history().empty());
    EXPECT_FLOAT_EQ(history.decayRate, 80.0f);

    DragHistory edge;
    edge.AddDatum(0.0f, {1, 0, 0});
    edge.AddDatum(0.2f, {2, 0, 0});
    EXPECT_EQ(edge.history().size(), 2u) << "a sample exactly one window old stays";
}

TEST(DragHistory, AFingerAtRestOrASingleSampleGivesNoMomentum) {
    eng::Time::Reset();
    DragHistory rested;
    rested.AddDatum(0.0f, {0, 0, 0});
    rested.AddDatum(0.1f, {30, 0, 0});
    // By 0.3 s the sample from 0.0 s has left the window, so at most one remains and there is no
    // displacement to measure.
    eng::Time::BeginFrame(0.3f);
    rested.DecayMomentum(0.0f);
    EXPECT_EQ(rested.momentum(), eng::Vector3(0.0f));

    DragHistory single;
    single.AddDatum(eng::Time::time(), {12, 0, 0});
    single.DecayMomentum(0.0f);
    EXPECT_EQ(single.momentum(), eng::Vector3(0.0f));
}

TEST(DragHistory, MomentumDecaysLinearlyAndNeverReverses) {
    eng::Time::Reset();
    DragHistory history;
    history.AddDatum(0.0f, {0, 0, 0});
    eng::Time::BeginFrame(0.2f);
    history.AddDatum(0.2f, {0, 20, 0}); // 100 units/s in y
    history.DecayMomentum(0.0f);
    ASSERT_NEAR(glm::length(history.momentum()), 100.0f, 1e-3f);
    // The decay rate is 80 units/s per second: 100 - 80 * 0.5 = 60.
    history.DecayMomentum(0.5f);
    EXPECT_NEAR(history.momentum().y, 60.0f, 1e-3f);
    EXPECT_EQ(history.momentum().x, 0.0f);
    // Another full second would take off 80 from the remaining 60; the length stops at zero
    // instead of turning negative, which would send the motion backwards.
    history.DecayMomentum(1.0f);
    EXPECT_EQ(history.momentum(), eng::Vector3(0.0f));

    history.AddDatum(1.0f, {1, 1, 1});
    history.ClearMomentum();
    EXPECT_TRUE(history.history().empty());
}
