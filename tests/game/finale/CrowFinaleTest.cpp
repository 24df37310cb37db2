// The finale's scripted crow: its walk, steps and rest in clip order, the
// turn over the edge, the melt that freezes it, the eased move into the
// centre and the head that turns toward a point only inside its cone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/finale/CrowFinale.h"
#include "FinaleFixture.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using State = CrowFinale::AnimState;

// One row of the walk table. The clips are the expected starts in order: numSteps counts the steps
// down, and a step up lies between each two of them, so three steps give three "WalkDown" and two
// "WalkUp".
struct WalkCase {
    const char* name;
    int walkUnits;
    int numSteps;
    std::vector<std::string> clips;
};

class CrowWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(CrowWalk, WalksItsUnitsStepsDownAndUpAndRests) {
    const WalkCase& c = GetParam();
    CrowFinale* crow = FinaleFixture::Crow("Crow", {0.0f, 2.0f, 0.0f});
    crow->walkUnits = c.walkUnits;
    crow->numSteps = c.numSteps;
    FinaleFixture::Frames(2);
    crow->StartMoving();
    // The log is made after StartMoving and ignores clips that already play, so the expected
    // "Walk" has to start in a later frame.
    ClipLog log(crow);
    // A negative x means not recorded yet. The crow walks along z with x at 0, so a real position
    // cannot be mistaken for it.
    Vector3 atStepDown{-1.0f};
    // Runs at most thirty seconds of frames. The position is taken in the first frame seen in
    // WalkDown, before the step itself has carried the crow away from the end of its walk.
    for (int i = 0; i < 64 * 30 && crow->_animState != State::Idle; ++i) {
        FinaleFixture::Frame();
        log.Poll();
        if (crow->_animState == State::WalkDown && atStepDown.x < 0.0f) atStepDown = crow->transform()->position();
    }
    // One more frame, so that the log also sees the clip belonging to the state that ended the
    // loop.
    FinaleFixture::Frame();
    log.Poll();
    EXPECT_EQ(log.clips, c.clips);
    // The walk runs along +z from z 0 at an unchanged height, so two units end at (0, 2, 2) and
    // one unit at (0, 2, 1).
    EXPECT_LT(eng::math::Distance(atStepDown, Vector3(0.0f, 2.0f, float(c.walkUnits))), 1e-4f);
    EXPECT_EQ(crow->_animState, State::Idle);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CrowWalk,
    ::testing::Values(WalkCase{"Defaults", 2, 1, {"Walk", "WalkDown", "Idle"}},
                      WalkCase{"OneUnitThreeSteps", 1, 3, {"Walk", "WalkDown", "WalkUp", "WalkDown", "WalkUp", "WalkDown", "Idle"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrowFinaleTest, AStepDownLeavesItHalfAUnitOnAndDownFacingDown) {
    CrowFinale* crow = FinaleFixture::Crow("Crow", {0.0f, 2.0f, 0.0f});
    crow->walkUnits = 1;
    FinaleFixture::Frames(2);
    crow->StartMoving();
    // Waits for the step to begin and then for the rest after it, so the pose is read once the
    // step has been applied in full.
    ASSERT_TRUE(FinaleFixture::RunUntil([&] { return crow->_prevState == State::WalkDown; }));
    ASSERT_TRUE(FinaleFixture::RunUntil([&] { return crow->_prevState == State::Idle; }));
    const Vector3 p = crow->transform()->position(), f = crow->transform()->forward();
    // One unit of walking brings the crow from (0, 2, 0) to (0, 2, 1). The step then adds half a
    // unit forward and half a unit down.
    EXPECT_LT(eng::math::Distance(p, Vector3(0.0f, 1.5f, 1.5f)), 1e-4f);
    EXPECT_LT(eng::math::Distance(f, Vector3(0.0f, -1.0f, 0.0f)), 1e-4f);
}

TEST(CrowFinaleTest, AStepUpUndoesTheTurnOfAStepDown) {
    CrowFinale* crow = FinaleFixture::Crow("Crow", {0.0f, 2.0f, 0.0f});
    crow->walkUnits = 1;
    crow->numSteps = 2;
    FinaleFixture::Frames(2);
    crow->StartMoving();
    // With two steps the order is down, up, down. Waiting for WalkUp and then for the next
    // WalkDown reads the pose between them, when one step down and one step up are complete and
    // the second step down has not yet moved it.
    ASSERT_TRUE(FinaleFixture::RunUntil([&] { return crow->_prevState == State::WalkUp; }));
    ASSERT_TRUE(FinaleFixture::RunUntil([&] { return crow->_prevState == State::WalkDown; }));
    // Down and up again: facing +z once more, a unit on and a unit down.
    EXPECT_LT(eng::math::Distance(crow->transform()->forward(), Vector3(0.0f, 0.0f, 1.0f)), 1e-4f);
    EXPECT_LT(eng::math::Distance(crow->transform()->position(), Vector3(0.0f, 1.0f, 2.0f)), 1e-4f);
}

TEST(CrowFinaleTest, AMeltFreezesAWalkingCrowWhereItIsAndRunsTheCurse) {
    CrowFinale* crow = FinaleFixture::Crow("Crow", {0.0f, 0.0f, 0.0f});
    CrowFinale* witness = FinaleFixture::Crow("Witness", {5.0f, 0.0f, 0.0f});
    // The curse calls a method on a second crow, so the witness changing to IdleLooking is proof
    // that the sequence ran.
    crow->curseSequence.actions = {FinaleFixture::Step(witness->gameObject(), "CrowFinale", "StartHeadLook")};
    FinaleFixture::Frames(2);
    crow->StartMoving();
    // Twenty frames are about 0.31 seconds, which leaves the crow in the middle of its walk.
    FinaleFixture::Frames(20);
    crow->TriggerMelt();
    const Vector3 frozen = crow->transform()->position();
    FinaleFixture::Frames(120);
    EXPECT_EQ(crow->_animState, State::None);
    // Compared exactly, since a frozen crow must not drift at all. The check on z that follows
    // makes sure it had set off, as a crow that never moved would pass this one too.
    EXPECT_EQ(crow->transform()->position(), frozen);
    EXPECT_GT(frozen.z, 0.0f);
    EXPECT_EQ(witness->_animState, State::IdleLooking);
}

TEST(CrowFinaleTest, TheMoveIntoTheCentreEasesToTheParentsOriginAndStops) {
    GameObject* parent = eng::GameObject::Create("Centre");
    parent->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    CrowFinale* crow = FinaleFixture::Crow("Crow", {9.0f, 0.0f, 0.0f});
    // Parenting keeps the crow where it is in the world, so at x 9 under a parent at x 5 it starts
    // from a local x of 4. Half of the move therefore leaves 2.
    crow->transform()->SetParent(parent->transform());
    FinaleFixture::Frames(1);
    crow->MoveIntoCentre();
    FinaleFixture::Frames(128); // 2 of the 4 seconds, no curve: straight
    EXPECT_NEAR(crow->transform()->localPosition().x, 2.0f, 0.07f);
    // Together with the frames above this makes 328, well past the 256 frames of the four-second
    // move. The exact comparison with zero then asks for a final position set to the origin and
    // not just close to it.
    FinaleFixture::Frames(200);
    EXPECT_EQ(crow->transform()->localPosition(), Vector3(0.0f));
    EXPECT_FALSE(crow->_moveIntoCentre);
}

struct LookCase {
    const char* name;
    Vector3 target;
    bool turns;
};

class CrowHeadLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(CrowHeadLook, TurnsAFixedFractionPerFrameOnlyInsideItsCone) {
    const LookCase& c = GetParam();
    CrowFinale* crow = FinaleFixture::Crow("Crow", {0.0f, 0.0f, 0.0f});
    GameObject* target = eng::GameObject::Create("Star");
    target->transform()->SetPosition(c.target);
    crow->itemToLookAt = target->transform();
    FinaleFixture::Frames(2);
    crow->StartHeadLook();
    eng::Transform* head = crow->HeadBone.get();
    // The expected direction runs from the crow's origin to the target and leaves out the half
    // unit by which the head sits higher.
    const Vector3 d = eng::math::Normalized(c.target);
    const float initial = eng::math::Angle(head->forward(), d);
    FinaleFixture::Frames(1);
    const float first = eng::math::Angle(head->forward(), d);
    FinaleFixture::Frames(200);
    if (c.turns) {
        // headTurnSpeed 0.05: each frame closes a twentieth of the angle left.
        EXPECT_NEAR(first, initial * 0.95f, 0.05f);
        // The target ahead and to the side is about 31 degrees off. After 201 frames a factor of
        // 0.95 a frame leaves about a thousandth of a degree, far inside the limit.
        EXPECT_LT(eng::math::Angle(head->forward(), d), 0.1f);
    } else {
        // Targets at 90 and 180 degrees lie outside the cone, so the head must keep facing +z, not
        // turn part of the way.
        EXPECT_LT(eng::math::Angle(head->forward(), Vector3(0.0f, 0.0f, 1.0f)), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CrowHeadLook,
                         ::testing::Values(LookCase{"AheadToTheSide", {3.0f, 0.0f, 5.0f}, true},
                                           LookCase{"Abeam", {5.0f, 0.0f, 0.0f}, false},
                                           LookCase{"Behind", {0.0f, 0.0f, -5.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrowFinaleTest, ACrowWithoutClipsOrBodyIsReportedAndDoesNotFail) {
    // The capture is made before the crow so that messages from its start-up are caught as well.
    eng::LogCapture log;
    GameObject* go = eng::GameObject::Create("Bare");
    auto* crow = go->AddComponent<CrowFinale>();
    FinaleFixture::Frames(2);
    crow->StartMoving();
    FinaleFixture::Frames(200);
    crow->SetVisible(true);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "has no animSystem"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "has no renderer"));
    // The states move on without an Animation to play the clips: 200 frames, a little over three
    // seconds, are enough for the default walk and step to end in Idle.
    EXPECT_EQ(crow->_animState, State::Idle);
}

} // namespace
