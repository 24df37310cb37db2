// Who may cross a link: the access rule, the fixed flag values, and the
// flags each kind of join gets.
#include <gtest/gtest.h>

#include "NavTestKit.h"
#include "engine/reflect/Enum.h"
#include "game/nav/NavAccessFlags.h"

using namespace navtest;
using eng::Vector3;
using Type = NavBrushComponent::Type;

namespace {

TEST(NavAccessTest, AMaskMayCrossExactlyWhenItHasNoBitOutsideTheFlags) {
    struct Row {
        int mask, flags;
        bool admitted;
    } rows[] = {
        {17, 63, true},   // the heroine on a floor join
        {17, 17, true},   // ... on stairs
        {17, 26, false},  // ... never on a wall join
        {26, 26, true},   // crows and scripted walkers on walls
        {2, 26, true},
        {4, 20, true},    // the totem through a hole
        {5, 20, false},   // the heroine may not
        {17, 1, false},   // a link a blocker volume closed (NotBlocked gone)
        {1, 1, true},
        {64, 63, false},  // a bit no flag has
        {17 | 64, 63, false},
        {0, 0, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NavAccessAdmits(static_cast<NavAccessFlags>(r.mask), static_cast<NavAccessFlags>(r.flags)), r.admitted)
            << r.mask << " over " << r.flags;
}

TEST(NavAccessTest, FlagValuesAndNamesAreFixed) {
    EXPECT_EQ(static_cast<int>(NavAccessFlags::Player), 1);
    EXPECT_EQ(static_cast<int>(NavAccessFlags::Crow), 2);
    EXPECT_EQ(static_cast<int>(NavAccessFlags::Totem), 4);
    EXPECT_EQ(static_cast<int>(NavAccessFlags::Autowalker), 8);
    EXPECT_EQ(static_cast<int>(NavAccessFlags::NotBlocked), 16);
    EXPECT_EQ(static_cast<int>(NavAccessFlags::CrowGrounded), 32);
    EXPECT_EQ(static_cast<int>(NavAccessCombination::Floors), 63);
    EXPECT_EQ(static_cast<int>(NavAccessCombination::Walls), 26);
    EXPECT_EQ(static_cast<int>(NavAccessCombination::Stairs), 17);
    EXPECT_EQ(static_cast<int>(NavAccessCombination::Ladder), 17);
    EXPECT_EQ(static_cast<int>(NavAccessCombination::Holes), 20);
    EXPECT_EQ(static_cast<int>(NavAccessCombination::NoTotem), 1);
    EXPECT_EQ(eng::EnumParse<NavAccessFlags>("CrowGrounded"), NavAccessFlags::CrowGrounded);
    EXPECT_EQ(eng::EnumParse<NavAccessCombination>("Holes"), NavAccessCombination::Holes);
    EXPECT_EQ(eng::EnumParse<NavBrushComponent::Type>("NoTotem"), Type::NoTotem);
    EXPECT_EQ(static_cast<int>(Type::Hole), 3);
    EXPECT_EQ(static_cast<int>(NavBoundaryComponent::FrontFaceMode::Always), 2);
}

// Two tiles side by side whose facing boundaries meet; `nearFirst` puts the
// first one nearer the viewer, so it is the top of the pair.
int JoinFlags(Type a, Type b, bool nearFirst, float tiltOfSecond = 0.0f) {
    NavBrushComponent* first = MakeTile("A", Vector3(0, 0, nearFirst ? 0.0f : 2.0f));
    NavBrushComponent* second = MakeTile("B", Vector3(1, 0, nearFirst ? 2.0f : 0.0f));
    first->type = a;
    second->type = b;
    second->transform()->SetLocalEulerAngles(Vector3(tiltOfSecond, 0, 0));
    auto g = MakeGraph({first, second});
    Rescan2(*g);
    return FlagsBetween(first, second);
}

TEST(NavAccessTest, EachKindOfJoinGetsItsFlagsFromEitherSide) {
    struct Row {
        Type a, b;
        int flags;
    } rows[] = {
        {Type::Flat, Type::Flat, 63},     {Type::Stairs, Type::Flat, 17},  {Type::Flat, Type::Stairs, 17},
        {Type::Ladder, Type::Flat, 17},   {Type::Flat, Type::Ladder, 17},  {Type::Hole, Type::Flat, 20},
        {Type::Flat, Type::Hole, 20},     {Type::Hole, Type::Stairs, 20},  {Type::Stairs, Type::Hole, 20},
        {Type::Ladder, Type::Hole, 20},   {Type::NoTotem, Type::Flat, 63}, {Type::Flat, Type::NoTotem, 63},
        {Type::Stairs, Type::Ladder, 17},
    };
    for (const Row& r : rows)
        for (bool nearFirst : {true, false}) {
            SCOPED_TRACE(Cat(static_cast<int>(r.a), "-", static_cast<int>(r.b), nearFirst ? " near first" : " far first"));
            eng::World::Reset();
            EXPECT_EQ(JoinFlags(r.a, r.b, nearFirst), r.flags);
        }
}

TEST(NavAccessTest, TilesAtMoreThanFiftyDegreesMakeAWallJoinWhateverTheirKind) {
    EXPECT_EQ(JoinFlags(Type::Flat, Type::Flat, true, 90.0f), 26);
    eng::World::Reset();
    EXPECT_EQ(JoinFlags(Type::Stairs, Type::Hole, true, 60.0f), 26);
    eng::World::Reset();
    EXPECT_EQ(JoinFlags(Type::Flat, Type::Flat, true, 45.0f), 63); // cos 45 is above cos 50
}

} // namespace
