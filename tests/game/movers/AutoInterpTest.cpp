// The timed 0..1 value: linear rise and fall, zero duration, fast-forward.
#include <gtest/gtest.h>

#include "MoverFixture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "game/actions/TriggerAction.h"
#include "game/movers/AutoInterp.h"

namespace {

// Adds a ready-made timed value to the shared mover fixture, whose Frames steps the world by
// sixtieths of a second.
class AutoInterpTest : public MoverFixture {
protected:
    // The duration is set before the frame is run, so the component starts with it.
    AutoInterp* Interp(float duration) {
        auto* v = At("Value", {})->AddComponent<AutoInterp>();
        v->snapDuration = duration;
        Frames();
        return v;
    }
};

} // namespace

TEST_F(AutoInterpTest, RisesAndFallsOverItsDuration) {
    AutoInterp* v = Interp(1.0f);
    v->Interp();
    EXPECT_TRUE(v->snapping);
    Frames(30);
    EXPECT_NEAR(v->interpAmount, 0.5f, 0.02f);
    // 61 frames in all, one more than the second needs, so rounding in the frame times cannot
    // leave the value just short of 1.
    Frames(31);
    EXPECT_FLOAT_EQ(v->interpAmount, 1.0f);
    EXPECT_FALSE(v->snapping);
    v->ReverseInterp();
    Frames(15);
    EXPECT_NEAR(v->interpAmount, 0.75f, 0.02f);
    Frames(46);
    EXPECT_FLOAT_EQ(v->interpAmount, 0.0f);
    EXPECT_FALSE(v->reverting);
}

TEST_F(AutoInterpTest, ZeroDurationJumpsInOneFrame) {
    AutoInterp* v = Interp(0.0f);
    v->Interp();
    Frames();
    EXPECT_FLOAT_EQ(v->interpAmount, 1.0f);
    EXPECT_FALSE(v->snapping);
    // With a duration of 0 the fraction of elapsed time would be 0 / 0; the answer must be 1,
    // meaning finished.
    EXPECT_FLOAT_EQ(v->GetNormalizedAmount(0.0f), 1.0f);
    v->ReverseInterp();
    Frames();
    EXPECT_FLOAT_EQ(v->interpAmount, 0.0f);
    EXPECT_FALSE(v->reverting);
}

TEST_F(AutoInterpTest, FastForwardSetsTheEndAndWaitsForNothing) {
    AutoInterp* v = Interp(1.0f);
    TriggerAction::FastForwardScope ff;
    eng::Routine up = v->DoInterp();
    // A false result from the first Step means that the routine has ended without waiting for a
    // frame.
    EXPECT_FALSE(up.Step());
    EXPECT_FLOAT_EQ(v->interpAmount, 1.0f);
    EXPECT_FALSE(v->snapping);
    eng::Routine down = v->DoReverseInterp();
    EXPECT_FALSE(down.Step());
    EXPECT_FLOAT_EQ(v->interpAmount, 0.0f);
}
