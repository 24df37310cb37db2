// Gizmo shapes, the markers' gizmo pass and the lightmap spreading tool.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/devtools/GizmoMarkers.h"
#include "game/devtools/GizmoUtils.h"
#include "game/devtools/Gizmos.h"
#include "game/devtools/LightMapOffset.h"

namespace {

// The angle of a point about +z from +y, in degrees (0..360).
float AngleOf(eng::Vector3 p) {
    // Counts counter-clockwise seen from +z: (-1, 0) gives atan2(1, 0), which is 90 degrees, and
    // (1, 0) gives -90, which the next line turns into 270.
    float a = std::atan2(-p.x, p.y) * eng::math::Rad2Deg;
    // A point at 0 degrees can come out slightly negative through rounding. The small tolerance
    // leaves it near 0, where it would otherwise jump to almost 360 and fail the comparison.
    return a < -1e-3f ? a + 360.0f : a;
}

TEST(GizmoUtilsTest, A32SidedArcStepsElevenDegreesThenMeetsItsAngle) {
    GizmoUtils::DrawCircleArc(32, {0, 0, 0}, {0, 0, 1}, {0, 2, 0}, 1.0f, 90.0f);
    const auto& lines = Gizmos::lines();
    // 360 / 32 is 11.25, but the step is the whole number 11. Eight steps reach 88 degrees and a
    // ninth, shorter line closes the gap to 90.
    ASSERT_EQ(lines.size(), 9u); // 8 of 11 degrees and one of 2
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(AngleOf(lines[i].from), 11.0f * i, 1e-3);
        EXPECT_NEAR(AngleOf(lines[i].to), 11.0f * (i + 1), 1e-3);
        EXPECT_NEAR(eng::math::Magnitude(lines[i].to), 1.0f, 1e-5); // the radial direction is normalised
    }
    EXPECT_NEAR(AngleOf(lines[8].from), 88.0f, 1e-3);
    EXPECT_NEAR(AngleOf(lines[8].to), 90.0f, 1e-3);
}

TEST(GizmoUtilsTest, ACircleNeedsThreeSides) {
    eng::LogCapture log;
    // Two sides enclose nothing, so the call draws no line and logs a single warning.
    GizmoUtils::DrawCircle({0, 0, 0}, {0, 0, 1}, 1.0f, 2);
    EXPECT_TRUE(Gizmos::lines().empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
    GizmoUtils::DrawCircle({0, 0, 0}, {0, 0, 1}, 1.0f, 4);
    EXPECT_EQ(Gizmos::lines().size(), 5u); // four quarter steps and the closing line of no length
}

TEST(GizmoUtilsTest, ArrowsAndLocatorsInTheirColours) {
    Gizmos::color = eng::Color(0, 0, 1, 1);
    GizmoUtils::DrawArrowFromTo({0, 0, 0}, {0, 2, 0}, {0, 0, 1}, 0.5f);
    ASSERT_EQ(Gizmos::lines().size(), 3u);
    // d = up, s = cross(forward, up) = left: the heads go back down and to each side.
    const eng::Vector3 head1 = Gizmos::lines()[1].to - Gizmos::lines()[1].from;
    EXPECT_NEAR(head1.y, -0.5f, 1e-5);
    EXPECT_NEAR(std::fabs(head1.x), 0.5f, 1e-5);
    // The arrow's three lines are removed so that the locator's own lines start at index 0.
    Gizmos::Clear();
    Gizmos::color = eng::Color(1, 0, 0, 1);
    GizmoUtils::DrawLocator({1, 1, 1}, 2.0f);
    ASSERT_EQ(Gizmos::lines().size(), 2u);
    EXPECT_EQ(Gizmos::lines()[0].color, eng::Color(0, 1, 0, 1));
    ASSERT_EQ(Gizmos::cubes().size(), 1u);
    // The cube takes the current colour with half its alpha, while the first line is green
    // whatever colour was set.
    EXPECT_EQ(Gizmos::cubes()[0].color, eng::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(Gizmos::cubes()[0].size, eng::Vector3(0.5f));
    // The locator changes the colour while it draws and puts the caller's back, so later shapes
    // are not tinted by it.
    EXPECT_EQ(Gizmos::color, eng::Color(1, 0, 0, 1));
}

TEST(GizmoMarkersTest, TheGizmoPassDrawsEveryMarker) {
    auto* trigger = eng::GameObject::Create("Trigger");
    trigger->transform()->SetPosition({1, 2, 3});
    trigger->AddComponent<DrawTriggerGizmo>();
    auto* pivot = eng::GameObject::Create("Pivot");
    pivot->AddComponent<DrawPivotGizmo>();
    auto* marker = eng::GameObject::Create("Marker")->AddComponent<MarkerGizmo>();
    marker->iconTexture = "GizmoLookAt";
    // One pass reaches all three components. Boxes, spheres and icons are kept in separate lists,
    // so the checks on one kind do not depend on how many of the others were drawn.
    Gizmos::RunPass();
    // Without a collider the trigger box has edge 1: a wire box, then a filled one.
    ASSERT_EQ(Gizmos::cubes().size(), 2u);
    EXPECT_TRUE(Gizmos::cubes()[0].wire);
    EXPECT_EQ(Gizmos::cubes()[0].size, eng::Vector3(1.0f));
    EXPECT_EQ(Gizmos::cubes()[0].center, eng::Vector3(1, 2, 3));
    EXPECT_FALSE(Gizmos::cubes()[1].wire);
    ASSERT_EQ(Gizmos::spheres().size(), 1u);
    EXPECT_EQ(Gizmos::spheres()[0].radius, 0.5f);
    EXPECT_EQ(Gizmos::spheres()[0].color, eng::Color(1, 0, 0, 1));
    ASSERT_EQ(Gizmos::icons().size(), 1u);
    EXPECT_EQ(Gizmos::icons()[0].name, "GizmoLookAt");
}

TEST(LightMapOffsetTest, SpreadsOnAGridOfEightAcross) {
    // With a spacing of 100, x is 1000 + (i % 8) * 100 and z is (i / 8) * 100 in whole numbers. So
    // 7 is the last place in the first row at x 1700, 8 starts the next row at x 1000 and z 100,
    // and 9 gives (1100, 0, 100).
    const std::pair<int, eng::Vector3> cases[] = {
        {1, {1100, 0, 0}}, {7, {1700, 0, 0}}, {8, {1000, 0, 100}}, {16, {1000, 0, 200}}, {9, {1100, 0, 100}}};
    for (const auto& [i, expected] : cases) EXPECT_EQ(LightMapOffset::SpreadPosition(i, 100.0f), expected) << i;
}

TEST(LightMapOffsetTest, MovesOnceAndPutsBack) {
    auto* tool = eng::GameObject::Create("Baking")->AddComponent<LightMapOffset>();
    auto* parent = eng::GameObject::Create("Parent");
    parent->transform()->SetPosition({5, 0, 0});
    auto* a = eng::GameObject::Create("A");
    // The parent stands away from the origin, so world and local positions differ. This shows that
    // the move sets the world position and the reset restores the local one.
    a->transform()->SetParent(parent->transform());
    a->transform()->SetLocalPosition({1, 2, 3});
    auto* b = eng::GameObject::Create("B");
    tool->objects = {a, b};
    tool->MoveObjects();
    // The first object takes place 1 of the grid, not place 0, so a goes to 1100 and b to 1200.
    EXPECT_EQ(a->transform()->position(), eng::Vector3(1100, 0, 0));
    EXPECT_EQ(b->transform()->position(), eng::Vector3(1200, 0, 0));
    // b is nudged off its place so that a second move, if it happened, would show.
    b->transform()->SetPosition({-1, -1, -1});
    tool->MoveObjects(); // pressed already: nothing moves
    EXPECT_EQ(b->transform()->position(), eng::Vector3(-1, -1, -1));
    tool->ResetObjects();
    EXPECT_EQ(a->transform()->localPosition(), eng::Vector3(1, 2, 3));
    // The reset returns to the position held before the first move, not to the nudged one.
    EXPECT_EQ(b->transform()->position(), eng::Vector3(0, 0, 0));
    EXPECT_FALSE(tool->moveButtonPressed);
    // The reset also cleared the pressed flag, so the tool can be used again and gives the same
    // places.
    tool->MoveObjects();
    EXPECT_EQ(b->transform()->position(), eng::Vector3(1200, 0, 0));
}

} // namespace
