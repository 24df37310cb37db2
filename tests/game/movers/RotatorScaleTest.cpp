// Timed rotators, the rotation adder and scale changers: the shortest way
// round, empty and instant turns, toggling, the relative reverse, and scale
// overshoot both ways.
#include <gtest/gtest.h>

#include <vector>

#include "MoverFixture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/actions/TriggerAction.h"
#include "game/movers/AutoRotator.h"
#include "game/movers/AutoRotatorAdder.h"
#include "game/movers/AutoScaleChanger.h"
#include "game/movers/AutoScaleChangerStaggered.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Rotatable.h"

using eng::GameObject;

namespace {

// Tests get their rotator from Rotator(), which also replaces `piece`. After a second call the
// assertions read the new piece, not the one the first rotator turns.
class AutoRotatorTest : public MoverFixture {
protected:
    AutoRotator* Rotator(AutoRotator::Mode mode, float from, float to, float at, float duration = 1.0f) {
        piece = At("Piece", {})->AddComponent<Rotatable>();
        auto* r = At("Rotator", {})->AddComponent<AutoRotator>();
        r->target = piece;
        r->mode = mode;
        r->startAngle = from;
        r->endAngle = to;
        r->duration = duration;
        r->animationCurve = Curve({{0.0f, 0.0f}, {1.0f, 1.0f}});
        // One frame runs before the angle is set, so nothing the new components do in that frame
        // can overwrite `at`.
        Frames();
        piece->SetCurrentAngle(at);
        return r;
    }
    Rotatable* piece = nullptr;
};

} // namespace

// The angle is not wrapped: the turn ends at 350 + 20 = 370, not at 10. Half way it stands at 360,
// and the tolerance of 0.5 covers one frame of 20 / 60 degrees.
TEST_F(AutoRotatorTest, ShortestRotationTurnsTwentyDegreesForwardFrom350To10) {
    AutoRotator* r = Rotator(AutoRotator::Mode::FromTo, 350.0f, 10.0f, 350.0f);
    r->useShortestRotation = true;
    r->StartMove();
    Frames(30);
    EXPECT_NEAR(piece->currentAngle(), 360.0f, 0.5f);
    // 61 frames in total, one more than the 60 of a one second turn, so rounding in the summed
    // frame times can't leave it unfinished.
    Frames(31);
    EXPECT_FALSE(r->snapping);
    EXPECT_NEAR(piece->currentAngle(), 370.0f, 1e-3f);
    // Without it the same turn goes 340 degrees back.
    AutoRotator* longWay = Rotator(AutoRotator::Mode::FromTo, 350.0f, 10.0f, 350.0f);
    longWay->StartMove();
    Frames(30);
    // Half of -340 from 350 is 180. One frame turns about 5.7 degrees, hence the wide tolerance.
    EXPECT_NEAR(piece->currentAngle(), 180.0f, 6.0f);
}

TEST_F(AutoRotatorTest, AnEmptyOrInstantTurnEndsInTheCallThatStartsIt) {
    AutoRotator* same = Rotator(AutoRotator::Mode::To, 0.0f, 45.0f, 45.0f);
    // Cleared first, so that finding it true below proves StartMove asked for a rescan even though
    // there was nothing to turn.
    nav->_scanWhenReady = false;
    same->StartMove();
    EXPECT_FALSE(same->snapping);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_TRUE(nav->_scanWhenReady);

    // With a duration of 0 the piece must stand at 90 before any frame runs.
    AutoRotator* instant = Rotator(AutoRotator::Mode::To, 0.0f, 90.0f, 0.0f, 0.0f);
    instant->StartMove();
    EXPECT_FALSE(instant->snapping);
    EXPECT_FLOAT_EQ(piece->currentAngle(), 90.0f);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
}

TEST_F(AutoRotatorTest, ToggleReversesAfterAForwardMoveAndMovesForwardAfterAReverse) {
    AutoRotator* r = Rotator(AutoRotator::Mode::FromTo, 0.0f, 90.0f, 0.0f);
    r->StartMove();
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
    Frames(61);
    EXPECT_FLOAT_EQ(piece->currentAngle(), 90.0f);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    // Toggle returns a routine that the test steps by hand. One Step gets the reverse going, and
    // plain frames then carry it to its end.
    eng::Routine back = r->Toggle();
    EXPECT_TRUE(back.Step());
    EXPECT_TRUE(r->reverting);
    // The cap makes a reverse that never ends fail at the next check instead of hanging the test.
    for (int i = 0; i < 200 && r->reverting; ++i) Frames();
    EXPECT_FLOAT_EQ(piece->currentAngle(), 0.0f);
    eng::Routine forth = r->Toggle();
    forth.Step();
    EXPECT_TRUE(r->snapping);
}

// In Relative mode the turn is the difference of the two angles, 30 - 0, added to wherever the
// piece stands: 100 becomes 130, and the reverse takes the same 30 off again.
TEST_F(AutoRotatorTest, RelativeReverseTurnsBackByTheDeltaLiveAndFastForwarded) {
    AutoRotator* r = Rotator(AutoRotator::Mode::Relative, 0.0f, 30.0f, 100.0f);
    r->StartMove();
    Frames(61);
    EXPECT_FLOAT_EQ(piece->currentAngle(), 130.0f);
    r->StartReverseMove();
    Frames(61);
    EXPECT_FLOAT_EQ(piece->currentAngle(), 100.0f);
    // From here to the end of the test the scope is active, and both moves finish inside their
    // calls with no frames run.
    TriggerAction::FastForwardScope ff;
    r->StartMove();
    EXPECT_FLOAT_EQ(piece->currentAngle(), 130.0f);
    r->StartReverseMove();
    EXPECT_FLOAT_EQ(piece->currentAngle(), 100.0f);
}

TEST_F(AutoRotatorTest, AnAdderAbsorbsASecondTriggerWhileTurning) {
    auto* adder = At("Turned", {})->AddComponent<AutoRotatorAdder>();
    adder->deltaRotationY = 90.0f;
    adder->snapDuration = 0.1f;
    Frames();
    adder->Trigger();
    Frames(2);
    // Two frames into a turn of about six, so the first is still running. The second trigger
    // neither opens another reconfiguration nor adds another 90 degrees.
    adder->Trigger();
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
    for (int i = 0; i < 300 && adder->snapping; ++i) Frames();
    EXPECT_FALSE(adder->snapping);
    EXPECT_NEAR(adder->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
}

namespace {

// The scale runs from 1 to 3, so a curve value v gives 1 + 2v going forward and 3 - 2v in reverse.
class AutoScaleTest : public MoverFixture {
protected:
    AutoScaleChanger* Changer(float duration, AnimationCurveDefinition* curve) {
        auto* c = At("Scaled", {})->AddComponent<AutoScaleChanger>();
        c->startPoint = At("Small", {})->transform();
        c->startPoint->SetLocalScale({1.0f, 1.0f, 1.0f});
        c->endPoint = At("Large", {})->transform();
        c->endPoint->SetLocalScale({3.0f, 3.0f, 3.0f});
        c->snapDuration = duration;
        c->snapAnimation = curve;
        Frames();
        return c;
    }
    static float S(const AutoScaleChanger* c) { return c->targetTransform()->localScale().x; }
};

} // namespace

// The peak value 1.5 gives 1 + 3 = 4 forward and 3 - 3 = 0 in reverse. The reverse thus runs the
// same curve from the large end, overshooting below the start scale before settling on 1.
TEST_F(AutoScaleTest, APeakOvershootsBothWaysAndTheReverseEndsAtTheStartScale) {
    AutoScaleChanger* c = Changer(1.0f, Curve({{0.0f, 0.0f}, {0.5f, 1.5f}, {1.0f, 1.0f}}));
    EXPECT_NEAR(c->GetTargetPosition(true, 0.5f).x, 4.0f, 1e-4f);
    EXPECT_NEAR(c->GetTargetPosition(false, 0.5f).x, 0.0f, 1e-4f);
    c->ApplyStartScale();
    c->StartScale();
    float highest = 0.0f;
    // 70 frames cover the whole second with some to spare. Sampling after each one catches the
    // peak, which lasts only a moment near frame 30.
    for (int i = 0; i < 70; ++i) {
        Frames();
        highest = std::max(highest, S(c));
    }
    EXPECT_NEAR(highest, 4.0f, 0.05f);
    EXPECT_FLOAT_EQ(S(c), 3.0f);
    c->StartReverseScale();
    float lowest = 10.0f;
    for (int i = 0; i < 70; ++i) {
        Frames();
        lowest = std::min(lowest, S(c));
    }
    EXPECT_NEAR(lowest, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(S(c), 1.0f);
    EXPECT_FALSE(c->reverting);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
}

TEST_F(AutoScaleTest, ZeroDurationCompletesInsideStartScaleWithTheBracketOpenedAndClosed) {
    AutoScaleChanger* c = Changer(0.0f, Curve({{0.0f, 0.0f}, {1.0f, 1.0f}}));
    c->ApplyStartScale();
    // Cleared so that the check below shows the bracket was really opened and closed; a count of 0
    // alone would also fit a call that never touched it.
    nav->_scanWhenReady = false;
    c->StartScale();
    EXPECT_FALSE(c->snapping);
    EXPECT_FLOAT_EQ(S(c), 3.0f);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_TRUE(nav->_scanWhenReady);
    // Elapsed time 0 over duration 0 must count as finished, not as the start.
    EXPECT_FLOAT_EQ(c->GetNormalizedTime(0.0f), 1.0f);
}

// The delay is per unit of distance: Near, 0.5 away, starts after 0.5 s, and Far, 2 away, after 2
// s. At 1 s Near is half way at scale 2.
TEST_F(AutoScaleTest, StaggeredFollowersStartByDistanceInOneReconfiguration) {
    AutoScaleChanger* c = Changer(1.0f, Curve({{0.0f, 0.0f}, {1.0f, 1.0f}}));
    auto* stagger = At("Stagger", {})->AddComponent<AutoScaleChangerStaggered>();
    stagger->scaleChanger = c;
    stagger->delay = 1.0f;
    std::vector<GameObject*> followers = {At("Near", {0.5f, 0.0f, 0.0f}), At("Far", {2.0f, 0.0f, 0.0f})};
    for (GameObject* f : followers) stagger->followers.emplace_back(f->transform());
    Frames();
    EXPECT_FLOAT_EQ(followers[1]->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(c->refreshNavOnTrigger);
    stagger->StartScale();
    Frames(60);  // 1 s: the near one is half way, the far one has not started
    EXPECT_NEAR(followers[0]->transform()->localScale().x, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(followers[1]->transform()->localScale().x, 1.0f);
    // One follower is moving and the other still waits, yet the count is 1: the group shares a
    // single reconfiguration.
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
    // Far ends at 2 + 1 = 3 s, which is frame 180; this brings the total to 190.
    Frames(130);
    EXPECT_FALSE(stagger->pending);
    EXPECT_FLOAT_EQ(followers[1]->transform()->localScale().x, 3.0f);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
}
