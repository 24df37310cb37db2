// Timed movers: the easing with its overshoot rule, the navigation bracket
// around a move, fast-forward and the staggered followers with their effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MoverFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/actions/TriggerAction.h"
#include "game/movers/AutoMover.h"
#include "game/movers/AutoMoverStaggered.h"
#include "game/nav/NavManager.h"
#include "game/particles/ParticleCollection.h"

using eng::GameObject;

namespace {

class AutoMoverTest : public MoverFixture {
protected:
    // A mover of its own object from x = 0 to x = 10 over one second.
    AutoMover* Mover(AutoMover::MoveMode mode = AutoMover::MoveMode::FromTo, float duration = 1.0f,
                     AnimationCurveDefinition* curve = nullptr) {
        // The piece and its two end points are separate objects, so moving the piece does not
        // shift the path it follows.
        GameObject* piece = At("Piece", {0.0f, 0.0f, 0.0f});
        auto* mover = piece->AddComponent<AutoMover>();
        mover->startPoint = At("Start", {0.0f, 0.0f, 0.0f})->transform();
        mover->endPoint = At("End", {10.0f, 0.0f, 0.0f})->transform();
        mover->moveMode = mode;
        mover->snapDuration = duration;
        mover->snapAnimation = curve ? curve : Curve({{0.0f, 0.0f}, {1.0f, 1.0f}});
        // Runs after all fields are set, because the mover fills in its missing defaults when it
        // starts.
        Frames();
        return mover;
    }
    static float X(const AutoMover* m) { return m->targetTransform()->position().x; }
};

} // namespace

TEST_F(AutoMoverTest, CurveValuesFollowTheOvershootRule) {
    // The curve's value at t = 0.5 and where the piece stands then on a 0 -> 10 path.
    struct Case {
        float peak, x;
    } cases[] = {{0.5f, 5.0f}, {1.0f, 10.0f}, {1.2f, 12.0f}, {2.0f, 20.0f}, {2.5f, 20.0f}, {-0.4f, 0.0f}};
    // The curve value is held between 0 and 2 before it is applied to the path of 10 units: 1.2
    // gives 12, 2.5 is cut to 2 and gives 20, and -0.4 is raised to 0.
    for (const Case& c : cases) {
        AutoMover* m = Mover(AutoMover::MoveMode::FromTo, 1.0f, Curve({{0.0f, 0.0f}, {0.5f, c.peak}, {1.0f, 1.0f}}));
        EXPECT_NEAR(m->GetTargetPosition(true, 0.5f).x, c.x, 1e-4f) << "peak " << c.peak;
        // The reverse move runs the same curve from the far end, so its position mirrors the
        // forward one: a peak of 1.2 gives 10 - 12 = -2, past the start.
        EXPECT_NEAR(m->GetTargetPosition(false, 0.5f).x, 10.0f - c.x, 1e-4f) << "reverse, peak " << c.peak;
    }
}

TEST_F(AutoMoverTest, APeakCarriesThePiecePastTheEndAndADipKeepsItAtTheStart) {
    AutoMover* peak = Mover(AutoMover::MoveMode::FromTo, 1.0f, Curve({{0.0f, 0.0f}, {0.5f, 1.2f}, {1.0f, 1.0f}}));
    AutoMover* dip = Mover(AutoMover::MoveMode::FromTo, 1.0f, Curve({{0.0f, 0.0f}, {0.3f, -0.5f}, {1.0f, 1.0f}}));
    peak->StartMove();
    dip->StartMove();
    float highest = 0.0f, lowest = 0.0f;
    // 70 frames cover the 60 of the move with some to spare; the extremes are sampled after each
    // frame because the final positions alone would not show the overshoot.
    for (int i = 0; i < 70; ++i) {
        Frames();
        highest = std::max(highest, X(peak));
        lowest = std::min(lowest, X(dip));
    }
    EXPECT_NEAR(highest, 12.0f, 0.05f);
    // Compared exactly: the dip is cut off at 0, so the piece must not go below its start by even
    // a rounding error.
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_FLOAT_EQ(X(peak), 10.0f);
    EXPECT_FLOAT_EQ(X(dip), 10.0f);
    EXPECT_FALSE(peak->snapping());
}

TEST_F(AutoMoverTest, ATimedMoveIsOneReconfigurationClosedOnArrival) {
    // A move brackets its run with a begin and an end notice to the navigation manager, and the
    // count tells how many brackets are open at the moment.
    AutoMover* m = Mover();
    m->StartMove();
    Frames(30);
    EXPECT_TRUE(m->snapping());
    EXPECT_NEAR(X(m), 5.0f, 0.2f);
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
    // A restart mid-way keeps the one reconfiguration.
    m->StartMove();
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
    // The restart needs a full second of its own, so 61 more frames are run and not just the half
    // that was left.
    Frames(61);
    EXPECT_FALSE(m->snapping());
    EXPECT_FLOAT_EQ(X(m), 10.0f);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_FALSE(m->navOpen());
}

TEST_F(AutoMoverTest, WithoutRefreshNavOnTriggerNoReconfigurationIsOpened) {
    AutoMover* m = Mover();
    // Set after the mover has started and before the move, so the flag is seen to count at the
    // time of StartMove.
    m->refreshNavOnTrigger = false;
    m->StartMove();
    Frames(5);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
}

TEST_F(AutoMoverTest, StopMoveLeavesThePieceWhereItIsAndClosesItsReconfiguration) {
    AutoMover* m = Mover();
    m->StartMove();
    Frames(30);
    m->StopMove();
    const float halfway = X(m);
    // Long enough for the rest of the move to finish, so an unchanged position proves that nothing
    // is still driving the piece.
    Frames(60);
    EXPECT_FLOAT_EQ(X(m), halfway);
    EXPECT_NEAR(halfway, 5.0f, 0.2f);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_FALSE(m->navOpen());
    // A stop with no move running closes nothing of another piece's.
    nav->NotifyReconfigurationBegan();
    m->StopMove();
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
}

TEST_F(AutoMoverTest, ZeroDurationCompletesInsideStartMoveWithTheBracketOpenedAndClosed) {
    AutoMover* m = Mover(AutoMover::MoveMode::FromTo, 0.0f);
    // A count of 0 afterwards would look the same if no bracket had ever been opened. The scan
    // flag is cleared first so that finding it set shows a bracket was opened and closed within
    // the call.
    nav->_scanWhenReady = false;
    m->StartMove();
    EXPECT_FALSE(m->snapping());
    EXPECT_FLOAT_EQ(X(m), 10.0f);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_TRUE(nav->_scanWhenReady);
    m->reverseDuration = 0.0f;
    nav->_scanWhenReady = false;
    m->StartReverseMove();
    EXPECT_FALSE(m->reverting());
    EXPECT_FLOAT_EQ(X(m), 0.0f);
    EXPECT_TRUE(nav->_scanWhenReady);
}

TEST_F(AutoMoverTest, ToModeAtTheEndDoesNothing) {
    AutoMover* m = Mover(AutoMover::MoveMode::To);
    // The piece is put on its end point, which leaves no distance to travel. The move must then
    // open no bracket, and the cleared scan flag must stay clear.
    m->targetTransform()->SetPosition({10.0f, 0.0f, 0.0f});
    nav->_scanWhenReady = false;
    m->StartMove();
    EXPECT_FALSE(m->snapping());
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_FALSE(nav->_scanWhenReady);
}

TEST_F(AutoMoverTest, ToModeMovesFromWhereverThePieceIs) {
    AutoMover* m = Mover(AutoMover::MoveMode::To);
    // Starting from 4 with the end at 10, half of the second brings the piece to 4 + 6 / 2 = 7.
    m->targetTransform()->SetPosition({4.0f, 0.0f, 0.0f});
    m->StartMove();
    Frames(30);
    EXPECT_NEAR(X(m), 7.0f, 0.15f);
    // Reversing turns back at once from the current point towards startPoint (x = 0).
    const float turn = X(m);
    m->StartReverseMove();
    EXPECT_TRUE(m->reverting());
    EXPECT_FALSE(m->snapping());
    // The way back takes its own full second from the turning point, so after half of it the piece
    // stands at half of turn, about 3.5.
    Frames(30);
    EXPECT_NEAR(X(m), turn / 2.0f, 0.15f);
    Frames(31);
    EXPECT_FLOAT_EQ(X(m), 0.0f);
    EXPECT_FALSE(m->reverting());
}

TEST_F(AutoMoverTest, ReverseUsesReverseDuration) {
    AutoMover* m = Mover();
    m->reverseDuration = 2.0f;
    // Puts the piece at the end without a move, so that the reverse covers the full 10 units. At 2
    // seconds for the way back, 60 frames are half of it and leave the piece at 5.
    m->ApplyEndPosition();
    m->StartReverseMove();
    Frames(60);
    EXPECT_NEAR(X(m), 5.0f, 0.1f);
    Frames(61);
    EXPECT_FLOAT_EQ(X(m), 0.0f);
}

TEST_F(AutoMoverTest, FastForwardJumpsToTheEnds) {
    AutoMover* m = Mover();
    {
        // Fast-forward lasts only for this block. Inside it each call must leave the piece at its
        // goal before returning, and the routine must end on its first Step.
        TriggerAction::FastForwardScope ff;
        m->StartMove();
        EXPECT_FLOAT_EQ(X(m), 10.0f);
        EXPECT_FALSE(m->snapping());
        m->StartReverseMove();
        EXPECT_FLOAT_EQ(X(m), 0.0f);
        eng::Routine move = m->Move();
        EXPECT_FALSE(move.Step());
        EXPECT_FLOAT_EQ(X(m), 10.0f);
    }
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
}

TEST_F(AutoMoverTest, MoveRoutineWaitsUntilThePieceArrives) {
    AutoMover* m = Mover();
    eng::Routine move = m->Move();
    EXPECT_TRUE(move.Step());
    int frames = 0;
    // The test steps the routine by hand and runs the frames itself, since the routine only
    // reports whether the piece is still on its way. The limit of 200 ends the loop if the move
    // never finishes.
    while (move.Step()) {
        Frames();
        ++frames;
        ASSERT_LT(frames, 200);
    }
    EXPECT_FLOAT_EQ(X(m), 10.0f);
    // Shows that the routine really waited for about the whole second and did not end early.
    EXPECT_GE(frames, 59);
}

TEST_F(AutoMoverTest, DefaultsComeFromTheSceneWhenTheMoverStarts) {
    // A mover without a curve of its own picks up the one on the object of this name, so it must
    // exist before the frame in which the mover starts.
    GameObject* curveObject = At("RotateSnapCurve", {});
    curveObject->AddComponent<AnimationCurveDefinition>()->curve =
        Curve({{0.0f, 0.0f}, {1.0f, 1.0f}})->curve;
    GameObject* piece = At("Piece", {3.0f, 0.0f, 0.0f});
    auto* m = piece->AddComponent<AutoMover>();
    m->endPoint = At("End", {10.0f, 0.0f, 0.0f})->transform();
    m->snapDuration = 0.5f;
    Frames();
    EXPECT_EQ(m->snapAnimation.get(), curveObject->GetComponent<AnimationCurveDefinition>());
    // A reverse duration left unset takes the forward one, and a missing target or start point
    // falls back to the mover's own transform.
    EXPECT_FLOAT_EQ(m->reverseDuration, 0.5f);
    EXPECT_EQ(m->target.get(), piece->transform());
    EXPECT_EQ(m->startPoint.get(), piece->transform());
}

namespace {

class AutoMoverStaggeredTest : public AutoMoverTest {
protected:
    // A master moving from x = 0 to x = 10 over one second, and followers
    // 1, 2 and 3 units above it (0.5 s of delay per unit).
    void SetUp() override {
        // Comes first, because Mover and At below rely on what the base fixture sets up.
        AutoMoverTest::SetUp();
        master = Mover();
        stagger = At("Stagger", {})->AddComponent<AutoMoverStaggered>();
        stagger->mover = master;
        stagger->delay = 0.5f;
        for (float y : {1.0f, 2.0f, 3.0f}) {
            GameObject* f = At("Follower", {0.0f, y, 0.0f});
            followers.push_back(f);
            // The distances of 1, 2 and 3 units from the master give delays of 0.5, 1 and 1.5
            // seconds.
            stagger->followers.emplace_back(f->transform());
        }
        // The stagger starts in this frame, when its list of followers is already complete. Its
        // start-up places the followers and changes the master, so it may not run earlier.
        Frames();
    }
    float FX(int i) const { return followers[i]->transform()->position().x; }

    AutoMover* master = nullptr;
    AutoMoverStaggered* stagger = nullptr;
    std::vector<GameObject*> followers;
};

} // namespace

TEST_F(AutoMoverStaggeredTest, FollowersStartAtTheMastersStartAndTakeOverTheBracket) {
    // Placed at the master's start point plus their offset from it.
    EXPECT_FLOAT_EQ(FX(0), 0.0f);
    EXPECT_FLOAT_EQ(followers[2]->transform()->position().y, 3.0f);
    // The staggered mover turns the master's own bracket off, so that one reconfiguration spans
    // the whole group and stays open until the last follower has arrived.
    EXPECT_FALSE(master->refreshNavOnTrigger);
}

TEST_F(AutoMoverStaggeredTest, ForwardNearestFirstReverseFarthestFirstInOneReconfiguration) {
    stagger->StartMove();
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
    Frames(45);  // 0.75 s: the first follower (0.5 s delay) moves, the others wait.
    EXPECT_GT(FX(0), 0.0f);
    EXPECT_FLOAT_EQ(FX(1), 0.0f);
    EXPECT_FLOAT_EQ(FX(2), 0.0f);
    EXPECT_TRUE(stagger->pending);
    // At 2.25 s the last follower is 0.75 s into its one-second move, so it must stand strictly
    // between 0 and 10.
    Frames(90);  // 2.25 s: the last follower starts at 1.5 s and ends at 2.5 s
    EXPECT_TRUE(stagger->pending);
    EXPECT_GT(FX(2), 0.0f);
    EXPECT_LT(FX(2), 10.0f);
    Frames(40);
    EXPECT_FALSE(stagger->pending);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(FX(i), 10.0f) << i;
    EXPECT_EQ(nav->ReconfigurationCount(), 0);

    stagger->StartReverseMove();
    // In reverse the delays count from the farthest follower: it leaves at once, the middle one
    // after 0.5 s and the nearest after 1 s. At 0.75 s the first two have moved and the nearest
    // still stands at 10.
    Frames(45);  // the farthest has no wait; the nearest waits 1 s
    EXPECT_LT(FX(2), 10.0f);
    EXPECT_LT(FX(1), 10.0f);
    EXPECT_FLOAT_EQ(FX(0), 10.0f);
    EXPECT_EQ(nav->ReconfigurationCount(), 1);
    Frames(150);
    EXPECT_FALSE(stagger->pending);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(FX(i), 0.0f) << i;
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
}

TEST_F(AutoMoverStaggeredTest, EachFollowerPlaysItsStartEffectForwardAndItsEndEffectInReverse) {
    // Attaches a particle system that is stopped and does not play by itself, so isPlaying can
    // become true only when the staggered mover starts it.
    auto effect = [](GameObject* owner, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(owner->transform());
        auto* ps = go->AddComponent<eng::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->StopEmittingAndClear();
        return ps;
    };
    auto* particles = followers[0]->AddComponent<ParticleCollection>();
    eng::ParticleSystem* start = effect(followers[0], "Start");
    eng::ParticleSystem* end = effect(followers[0], "End");
    particles->startParticle = start;
    particles->endParticle = end;
    Frames();
    stagger->StartMove();
    Frames(20);  // still waiting out its 0.5 s delay
    EXPECT_FALSE(start->isPlaying());
    // 40 frames are about 0.67 s, just past the delay of 0.5 s, so the follower has begun to move.
    Frames(20);
    EXPECT_TRUE(start->isPlaying()) << "its first movement";
    EXPECT_FALSE(end->isPlaying());
    // 160 frames, about 2.67 s, take the group past the last arrival at 2.5 s, so the reverse
    // begins from rest.
    Frames(120);
    // Stopped by hand, so that the final check shows the reverse move did not play the start
    // effect again.
    start->Stop();
    stagger->StartReverseMove();
    Frames(120);
    EXPECT_TRUE(end->isPlaying());
    EXPECT_FALSE(start->isPlaying());
}

