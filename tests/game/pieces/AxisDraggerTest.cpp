// The axis dragger: bounds from markers, the finger-following slide with its
// speed cap and exact landing, walkers in the way, the settle on release and
// the mover audio it feeds.
#include <gtest/gtest.h>

#include <cmath>

#include "PieceFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/audio/MoverAudio.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavManager.h"
#include "game/pieces/AxisDragger.h"
#include "game/pieces/Draggable.h"

using eng::GameObject;
using eng::Vector3;

namespace {

class AxisDraggerTest : public PieceFixture {
protected:
    // A piece sliding along its parent's x between 0 and 3, facing the camera's plane.
    AxisDragger* Slider(Vector3 at = {0, 0, 0}) {
        // The parent sits at the origin, so the piece's local x, which X reads, equals its world
        // x, which Hold aims at.
        GameObject* parent = At("Track", {0, 0, 0});
        GameObject* go = At("Piece", at, parent);
        auto* d = go->AddComponent<AxisDragger>();
        d->dragX = true;
        d->xMin = 0.0f;
        d->xMax = 3.0f;
        return d;
    }
    // Holds the piece and puts the finger over the world point.
    void Hold(AxisDragger* d, Vector3 world) {
        // The drag starts with the finger on the piece itself, so no grab offset enters the
        // target. Later calls only move the finger and do not open a second move.
        if (!d->dragging()) d->StartDrag(Screen(d->transform()->position()));
        d->Drag(Screen(world), {});
    }
    static float X(AxisDragger* d) { return d->transform()->localPosition().x; }
};

TEST_F(AxisDraggerTest, BoundsFromMarkersAreRoundedToQuarterUnits) {
    AxisDragger* d = Slider();
    // The bounds are the smallest and largest marker positions, each rounded to the nearest
    // quarter: 2.9 x 4 = 11.6 becomes 12, which is 3.0, and 0.1 x 4 = 0.4 becomes 0. The marker at
    // 1.4 lies between them and has no effect.
    for (float x : {0.1f, 2.9f, 1.4f}) d->points.emplace_back(At("Mark", {x, 0.3f, 0.0f})->transform());
    Frames();
    EXPECT_EQ(d->xMin, 0.0f);
    EXPECT_EQ(d->xMax, 3.0f);
    EXPECT_EQ(d->yMin, 0.25f) << "0.3 x 4 = 1.2 -> 1";
    EXPECT_EQ(d->yMax, 0.25f);
}

TEST_F(AxisDraggerTest, FollowsTheFingerAtTheSpeedCapAndLandsExactlyOnItsUpperBound) {
    AxisDragger* d = Slider();
    Frames();
    Hold(d, {50.0f, 0.0f, 0.0f});
    // The target is clamped as soon as the finger moves, before any frame runs. The piece itself
    // follows later, at the capped speed.
    EXPECT_EQ(d->dragPosition.x, 3.0f) << "a finger far beyond the bound holds the piece at it";
    // A frame of 0.01 s at 40 units a second allows 0.4 units. The 20 frames after it allow 8
    // more, well over the 2.6 still to go, so the piece must stop at the bound and not pass it.
    eng::World::Get().RunFrame(0.01f);
    EXPECT_NEAR(X(d), 0.4f, 1e-5f) << "40 units a second";
    for (int i = 0; i < 20; ++i) eng::World::Get().RunFrame(0.01f);
    EXPECT_EQ(X(d), 3.0f);

    // The finger is 0.06 short of the bound, inside the 0.1 within which the whole unit wins.
    Hold(d, {2.94f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(X(d), 3.0f) << "within 0.1 of the whole unit it lands on it exactly";

    d->Snap();
    // The count limits the wait, so a settle that never ends fails the next check instead of
    // hanging the test.
    for (int i = 0; i < 600 && d->snapping(); ++i) Frames();
    EXPECT_FALSE(d->snapping());
    EXPECT_EQ(X(d), 3.0f) << "the settle ends on the bound itself";
    // Zero means that each reconfiguration opened on the nav manager by the move has been closed
    // again once the piece is at rest.
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_FALSE(d->AtMinimum());

    Hold(d, {-5.0f, 0.0f, 0.0f});
    Frames(20);
    d->Snap();
    for (int i = 0; i < 600 && d->snapping(); ++i) Frames();
    EXPECT_TRUE(d->AtMinimum());
}

TEST_F(AxisDraggerTest, AFlungPieceSettlesExactlyOnItsUpperBound) {
    // Frame length and hold time together vary where the piece is let go. At 40 units a second,
    // two frames of 0.01 s bring it to 0.8, while at 1/30 s it reaches 2.67 after two frames and
    // the bound at 4 after three.
    for (float frame : {0.01f, 1.0f / 60.0f, 1.0f / 30.0f, 0.007f})
        for (int held : {2, 3, 4, 5, 6}) {
            AxisDragger* d = Slider();
            d->xMax = 4.0f;
            Frames();
            Hold(d, {50.0f, 0.0f, 0.0f});
            for (int i = 0; i < held; ++i) eng::World::Get().RunFrame(frame);
            d->Snap();
            for (int i = 0; i < 2000 && d->snapping(); ++i) eng::World::Get().RunFrame(frame);
            EXPECT_FALSE(d->snapping());
            float x = X(d);
            // The comparison has no tolerance: a piece resting a rounding error away from a whole
            // unit fails.
            EXPECT_EQ(x, std::round(x)) << "frame " << frame << " held " << held;
            // Destroying the parent takes the piece with it. The frame after it lets the removal
            // happen before the next round builds its own track.
            eng::Destroy(d->transform()->parent()->gameObject());
            Frames();
        }
}

TEST_F(AxisDraggerTest, WalkersNearTheSweepBlockTheMove) {
    AxisDragger* d = Slider();
    d->doCharacterCollision = true;
    GameObject* walker = At("Player", {0, 0, 0});
    walker->AddComponent<CharacterLocomotion>();
    Frames();
    // A walker blocks when it is less than one unit from the nearest point of the sweep, the
    // segment from the piece at 0 to 0 + delta. For a delta of 3, a walker at 3.9 is 0.9 past the
    // end and blocks, while one at 4.1 is 1.1 past it and does not. The last case has a sweep of
    // no length, which has no direction to divide by and must still give an answer.
    struct Case {
        Vector3 walkerAt, delta;
        bool blocked;
    } cases[] = {
        {{2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, true},    // on the sweep
        {{3.9f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, true},    // within a unit past its end
        {{4.1f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, false},   // beyond
        {{2.0f, 0.9f, 0.0f}, {3.0f, 0.0f, 0.0f}, true},    // under a unit beside it
        {{2.0f, 1.1f, 0.0f}, {3.0f, 0.0f, 0.0f}, false},   // over a unit beside it
        {{-0.5f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, true},   // just behind the piece
        {{-1.5f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, false},  // over a unit behind it
        {{-2.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}, true},  // on a sweep the other way
        {{5.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false},   // no move, walker far off
    };
    for (const Case& c : cases) {
        // The check only asks about a move and does not make it, so the piece stays at 0 and each
        // case is measured from the same place.
        walker->transform()->SetPosition(c.walkerAt);
        EXPECT_EQ(d->DoCollisionCheck(c.delta), c.blocked) << c.walkerAt.x << ", " << c.walkerAt.y;
    }
}

TEST_F(AxisDraggerTest, AudioWithEqualBoundsStaysFinite) {
    AxisDragger* d = Slider();
    // With both bounds at 0 the travel has no length, and a position taken as a share of it would
    // be 0 / 0, which is NaN.
    d->xMax = 0.0f;
    auto* audio = d->gameObject()->AddComponent<MoverAudio>();
    audio->overrideEvents = true;
    Frames();
    d->UpdateAudio(true);
    EXPECT_TRUE(std::isfinite(audio->currentValue()));
    EXPECT_EQ(audio->notches(), 0);
}

TEST_F(AxisDraggerTest, ATouchRefusedWhileLockedOpensTheMoveWhenItFirstDrags) {
    AxisDragger* d = Slider();
    auto* piece = d->gameObject()->AddComponent<Draggable>();
    Frames();
    // The lock makes StartDrag refuse the touch, so neither a drag nor a reconfiguration may
    // begin, although the finger stays down.
    piece->DisableDrag();
    d->StartDrag(Screen(d->transform()->position()));
    EXPECT_FALSE(d->dragging());
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    piece->EnableDrag();
    // No second StartDrag is sent: the same touch goes on after the unlock, so Drag has to begin
    // the move by itself. It must also open the reconfiguration, or the close at the end of the
    // settle would have nothing to match.
    d->Drag(Screen({2.0f, 0.0f, 0.0f}), {});
    EXPECT_TRUE(d->dragging());
    EXPECT_TRUE(piece->dragging());
    EXPECT_GT(nav->ReconfigurationCount(), 0) << "the move is opened when it begins";
    Frames(30);
    d->Snap();
    for (int i = 0; i < 600 && d->snapping(); ++i) Frames();
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_TRUE(piece->isStationary());
}

TEST_F(AxisDraggerTest, ALockCancelsTheDragInTheSameFrameAndClosesTheHandles) {
    AxisDragger* d = Slider();
    auto* piece = d->gameObject()->AddComponent<Draggable>();
    GameObject* handleArt = At("Art", {0, 0, 0}, d->gameObject());
    auto* anim = handleArt->AddComponent<eng::Animation>();
    for (const char* name : {"Open", "Close"}) {
        auto clip = std::make_shared<eng::AnimationClip>(name);
        // A length of one second keeps a clip running over the single frame between its start and
        // the IsPlaying check.
        clip->SetLength(1.0f);
        anim->AddClip(clip, name);
    }
    Frames();
    Hold(d, {2.0f, 0.0f, 0.0f});
    Frames(2);
    // The test never calls Snap here. The dragger has to notice the lock by itself during the next
    // frame and go over to settling.
    piece->DisableDrag();
    Frames();
    EXPECT_FALSE(d->dragging()) << "cancelled in the frame the piece locks";
    EXPECT_TRUE(d->snapping());
    EXPECT_TRUE(anim->IsPlaying("Close"));
    // The unlock comes while the piece is still settling, and the handles must open again without
    // waiting for it to rest.
    piece->EnableDrag();
    Frames();
    EXPECT_TRUE(anim->IsPlaying("Open"));
    for (int i = 0; i < 600 && d->snapping(); ++i) Frames();
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
}

} // namespace
