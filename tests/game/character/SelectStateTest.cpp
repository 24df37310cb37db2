// Which state a brush pair calls for, with the pair built as a real level: two
// brushes linked by the navigation service, a walker set to step between them.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "WalkWorld.h"

namespace {

using eng::Vector3;
using State = BaseLocomotion::LocomotionState;
using Type = NavBrushComponent::Type;

// One end of a pair under test. The boundary points are local to the tile, which position and
// euler (in degrees) then place in the world; two tiles join where their boundary points meet
// there.
struct BrushShape {
    Type type;
    Vector3 position;
    Vector3 euler;
    std::vector<Vector3> boundaries;
    // Shapes that leave this out, such as the tilted flights, get +y.
    Vector3 normal{0.0f, 1.0f, 0.0f};
};

// The shapes below copy this list and kFlight when they are initialised, which runs in the order
// of definition here, so both lists must stay above them.
const std::vector<Vector3> kFloor = WalkWorld::FourSides();
// A flight tilted 45 degrees about z: its ends lie half a unit out and half a unit up or down.
const std::vector<Vector3> kFlight = {{0.7071068f, 0.0f, 0.0f}, {-0.7071068f, 0.0f, 0.0f}};

const BrushShape kFloorAtOrigin{Type::Flat, {0, 0, 0}, {}, kFloor};
// Turned by 45 degrees, the end at -0.7071 lands at (-0.5, -0.5) from the centre, so the foot is
// at (0.5, 0), on the floor's east side, and the top at (1.5, 1).
const BrushShape kStairsUpEast{Type::Stairs, {1, 0.5f, 0}, {0, 0, 45}, kFlight};
// Its upper end is at (-0.5, 0), the floor's west side, and the rest lies below it.
const BrushShape kStairsDownWest{Type::Stairs, {-1, -0.5f, 0}, {0, 0, 45}, kFlight};
// Centre and join are both at height 0, so there is neither a rise nor a drop to choose by.
const BrushShape kStairsLevelEast{Type::Stairs, {1, 0, 0}, {}, kFloor};
// Its foot, (2 - 0.5, 1.5 - 0.5), is the top of kStairsUpEast at (1.5, 1).
const BrushShape kStairsUpperFlight{Type::Stairs, {2, 1.5f, 0}, {0, 0, 45}, kFlight};
// Steeper (55 degrees), its foot on the top of kStairsUpEast.
const BrushShape kSteeperFlightAbove{Type::Stairs, {1.9055797f, 1.5792212f, 0}, {0, 0, 55}, kFlight};
// Its west side is at (1.5, 1), the top of kStairsUpEast.
const BrushShape kLandingAtTop{Type::Flat, {2, 1, 0}, {}, kFloor};
// Placed exactly as kStairsUpEast, so a different result can come only from the type.
const BrushShape kLadderEast{Type::Ladder, {1, 0.5f, 0}, {0, 0, 45}, kFlight};

BrushShape FloorEast(Type type, Vector3 normal) { return {type, {1, 0, 0}, {}, kFloor, normal}; }
// Half a unit higher, joined to the origin tile's east side by its one boundary.
BrushShape RaisedEast(Vector3 normal) { return {Type::Flat, {1, 0.5f, 0}, {}, {{-0.5f, -0.5f, 0.0f}}, normal}; }
// Unit normals whose dot product with +y is the given value (tilted toward -x).
Vector3 NormalWithDot(float d) { return {-std::sqrt(1.0f - d * d), d, 0.0f}; }

// The cases give the flags by position, so their order here matters: "true, false, true" means
// corners walked round, no permanent pair, join broken. A new flag belongs at the end.
struct SelectCase {
    const char* name;
    BrushShape from, to;
    State expected;
    bool walkRoundCorners = false;
    bool permanentPair = false;
    bool breakJoin = false;
    // The walker turned as it stands on the from brush (a tilted flight tilts it too).
    bool alongFrom = false;
};

class SelectStateTest : public ::testing::TestWithParam<SelectCase> {};

// The normal is set after the tile is made and replaces whatever normal the tile had.
NavBrushComponent* Make(WalkWorld& world, const char* name, const BrushShape& shape) {
    NavBrushComponent* b = world.Tile(name, shape.position, shape.type, shape.euler, shape.boundaries);
    b->normal = shape.normal;
    return b;
}

TEST_P(SelectStateTest, ThePairCallsForItsState) {
    const SelectCase& c = GetParam();
    WalkWorld world;
    NavBrushComponent* from = Make(world, "From", c.from);
    NavBrushComponent* to = Make(world, "To", c.to);
    if (c.permanentPair) {
        // Unused sides of both tiles joined for good: the pair is a doorway.
        WalkWorld::Boundary(from, 2)->ConnectTo(WalkWorld::Boundary(to, 2), true);
    }
    auto* walker = world.Walker("Walker", c.from.position);
    walker->_walkRoundCorners = c.walkRoundCorners;
    // On a flight tilted 45 degrees the next flight lies (1, 1) away, straight along the walker's
    // own x axis, so measured by its own up the climb is 0. From the 55 degree flight down to
    // kStairsUpEast the step (-0.906, -1.079) even measures about +0.12 that way. The cases still
    // expect up and down as the world has them.
    if (c.alongFrom) walker->transform()->SetRotation(from->transform()->rotation());
    world.Settle();
    // Checked before the pair is set, because SetLocomotionNodes throws on brushes that are not
    // joined.
    ASSERT_TRUE(from->IsConnectedToBrush(to)) << c.name;
    walker->SetLocomotionNodes(from, to);
    // The join can be broken only after the pair is set, or the set would throw. The east tile
    // moves from x = 1 to 4, taking its west side from 0.5 to 3.5, and the update call makes the
    // walker notice.
    if (c.breakJoin) {
        to->transform()->SetPosition(to->transform()->position() + Vector3(3.0f, 0.0f, 0.0f));
        walker->UpdateAreTravelBrushesConnected();
    }
    EXPECT_EQ(walker->SelectLocoState(from, to), c.expected) << c.name;
}

// The dots 0.11 and 0.09 lie on either side of the limit below which a change of normal counts as
// a corner. The doorway and broken join cases use normals at right angles with corner walking on,
// so a walk there shows that the exception wins over the corner states.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SelectStateTest,
    ::testing::Values(
        SelectCase{"onto stairs going up", kFloorAtOrigin, kStairsUpEast, State::LocoStartStairsUp},
        SelectCase{"onto stairs going down", kFloorAtOrigin, kStairsDownWest, State::LocoStartStairsDown},
        SelectCase{"onto stairs level with the join: the down variant", kFloorAtOrigin, kStairsLevelEast,
                   State::LocoStartStairsDown},
        SelectCase{"up the stairs", kStairsUpEast, kStairsUpperFlight, State::LocoStairsUp},
        SelectCase{"down the stairs", kStairsUpperFlight, kStairsUpEast, State::LocoStairsDown},
        SelectCase{"off the stairs at the top", kStairsUpEast, kLandingAtTop, State::LocoEndStairsUp},
        SelectCase{"off the stairs at the bottom", kStairsUpEast, kFloorAtOrigin, State::LocoEndStairsDown},
        SelectCase{"up a tilted flight standing on it", kStairsUpEast, kStairsUpperFlight, State::LocoStairsUp, false,
                   false, false, true},
        SelectCase{"down a tilted flight standing on it", kStairsUpperFlight, kStairsUpEast, State::LocoStairsDown,
                   false, false, false, true},
        SelectCase{"down from a steeper flight onto a shallower one standing on the steeper", kSteeperFlightAbove,
                   kStairsUpEast, State::LocoStairsDown, false, false, false, true},
        SelectCase{"off a tilted flight at the top standing on it", kStairsUpEast, kLandingAtTop,
                   State::LocoEndStairsUp, false, false, false, true},
        SelectCase{"off a tilted flight at the bottom standing on it", kStairsUpEast, kFloorAtOrigin,
                   State::LocoEndStairsDown, false, false, false, true},
        SelectCase{"onto a ladder", kFloorAtOrigin, kLadderEast, State::LocoStartLadder},
        SelectCase{"off a ladder at its foot", kLadderEast, kFloorAtOrigin, State::LocoEndLadderDown},
        SelectCase{"floor to floor", kFloorAtOrigin, FloorEast(Type::Flat, {0, 1, 0}), State::LocoWalk},
        SelectCase{"normals 0.11 apart in dot: still a walk", kFloorAtOrigin, FloorEast(Type::Flat, NormalWithDot(0.11f)),
                   State::LocoWalk},
        SelectCase{"a corner not walked round: idle", kFloorAtOrigin, FloorEast(Type::Flat, NormalWithDot(0.09f)),
                   State::LocoIdle},
        SelectCase{"a corner level with the join", kFloorAtOrigin, FloorEast(Type::Flat, NormalWithDot(0.09f)),
                   State::LocoWalkDownCorner, true},
        SelectCase{"a corner up", kFloorAtOrigin, RaisedEast(NormalWithDot(0.09f)), State::LocoWalkUpCorner, true},
        SelectCase{"onto a hole whatever the normals", kFloorAtOrigin, FloorEast(Type::Hole, {1, 0, 0}),
                   State::LocoWalk},
        SelectCase{"onto a no-totem tile whatever the normals", kFloorAtOrigin, FloorEast(Type::NoTotem, {1, 0, 0}),
                   State::LocoWalk},
        SelectCase{"through a doorway whatever the normals", kFloorAtOrigin, FloorEast(Type::Flat, {1, 0, 0}),
                   State::LocoWalk, true, true},
        SelectCase{"across a broken join", kFloorAtOrigin, FloorEast(Type::Flat, {1, 0, 0}), State::LocoWalk, true,
                   false, true}));

// The brushes are passed straight in without setting the walker's own pair, so the result follows
// the arguments. A null pair gives idle rather than an error.
TEST(SelectStateSingle, AOneBrushPairStandsInTheIdleStateOfItsKind) {
    WalkWorld world;
    NavBrushComponent* ladder = world.Tile("Ladder", {0, 0, 0}, Type::Ladder);
    NavBrushComponent* stairs = world.Tile("Stairs", {5, 0, 0}, Type::Stairs);
    NavBrushComponent* hole = world.Tile("Hole", {10, 0, 0}, Type::Hole);
    auto* walker = world.Walker("Walker", {0, 0, 0});
    world.Settle();
    EXPECT_EQ(walker->SelectLocoState(ladder, ladder), State::LocoIdleLadder);
    EXPECT_EQ(walker->SelectLocoState(stairs, stairs), State::LocoStairsIdle);
    EXPECT_EQ(walker->SelectLocoState(hole, hole), State::LocoIdle);
    EXPECT_EQ(walker->SelectLocoState(nullptr, nullptr), State::LocoIdle);
}

// Selecting is not a pure query: blockedEnds goes from 0 to 1 across the second select, with no
// SetLocoState in between.
TEST(SelectStateSingle, BlockedComesFirstAndLeavingItEndsTheBlockedState) {
    WalkWorld world;
    NavBrushComponent* tile = world.Tile("Tile", {0, 0, 0});
    auto* walker = world.Walker("Walker", {0, 0, 0});
    world.Settle();
    walker->blocked = true;
    EXPECT_EQ(walker->SelectLocoState(tile, tile), State::LocoBlocked);
    // The walker has to be in the blocked state before the flag clears, since it is the leaving of
    // that state that is counted.
    walker->SetLocoState(State::LocoBlocked);
    EXPECT_EQ(walker->blockedEnds, 0);
    walker->blocked = false;
    EXPECT_EQ(walker->SelectLocoState(tile, tile), State::LocoIdle);
    EXPECT_EQ(walker->blockedEnds, 1);
}

// ---- brush pairs --------------------------------------------------------------------------

TEST(BrushPairTest, StandingByDirectionTakesTheBoundaryBehindTheFirstOnTies) {
    WalkWorld world;
    NavBrushComponent* tile = world.Tile("Tile", {0, 0, 0});
    auto* walker = world.Walker("Walker", {0, 0, 0});
    world.Settle();
    // With a direction instead of a second brush the walker stands: last valid and target brush
    // are the same, and there is no exit boundary.
    walker->SetLocomotionNodes(tile, Vector3(0, 0, -1));
    EXPECT_EQ(walker->entryBoundary(), WalkWorld::Boundary(tile, 2));  // north, behind a walker facing south
    EXPECT_EQ(walker->exitBoundary(), nullptr);
    EXPECT_EQ(walker->lastValidBrush(), tile);
    EXPECT_EQ(walker->targetBrush(), tile);
    // West and south score alike for a walker facing north-east: west comes first.
    walker->FaceDirection(Vector3(1, 0, 1));
    // Both sides score -0.354 against the normalised direction (-0.5 * 0.7071), and index 1 comes
    // before south's.
    EXPECT_EQ(walker->entryBoundary(), WalkWorld::Boundary(tile, 1));
    // Standing, it faces into the brush, away from the boundary it entered by.
    const Vector3 facing = eng::math::Rotate(walker->GetBetweenBrushOrientation(0.0f), eng::math::Forward());
    // The facing is +x, straight away from the west side, not the diagonal asked for, whose x
    // would be 0.707.
    EXPECT_NEAR(facing.x, 1.0f, 1e-5f);
}

TEST(BrushPairTest, AStepNeedsTwoJoinedBrushesAndAFailedSetLeavesThePair) {
    WalkWorld world;
    NavBrushComponent* a = world.Tile("A", {0, 0, 0});
    NavBrushComponent* b = world.Tile("B", {1, 0, 0});
    NavBrushComponent* far = world.Tile("Far", {8, 0, 0});
    auto* walker = world.Walker("Walker", {0, 0, 0});
    world.Settle();
    walker->SetLocomotionNodes(a, b);
    // A's east side (index 0) and B's west side (index 1) meet at x = 0.5.
    EXPECT_EQ(walker->exitBoundary(), WalkWorld::Boundary(a, 0));
    EXPECT_EQ(walker->entryBoundary(), WalkWorld::Boundary(b, 1));
    EXPECT_TRUE(walker->AreTravelBrushesConnected());

    // Caught by hand so that the message can be compared too; FAIL returns from the test if
    // nothing is thrown.
    try {
        walker->SetLocomotionNodes(b, far);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Brushes not connected.");
    }
    try {
        // B is only the target so far. The last valid brush is still A, so this is refused, while
        // the same call with A further down is accepted.
        walker->SetLocomotionNodes(b, b);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not allowed to set from and to brushes to same object.");
    }
    // Read after both refused calls and before the next set, so these show that neither call
    // changed half of the pair.
    EXPECT_EQ(walker->lastValidBrush(), a);
    EXPECT_EQ(walker->targetBrush(), b);
    // The same brush twice is allowed for the last valid one: the walker stands.
    walker->SetLocomotionNodes(a, a);
    EXPECT_EQ(walker->targetBrush(), a);
    EXPECT_EQ(walker->exitBoundary(), nullptr);
}

} // namespace
