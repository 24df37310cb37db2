// The graph model: a brush's pan rectangle, front faces and when its pan
// state is refreshed; zones; permanent connections; blocker planes; the
// brush's queries and level-data faults.
#include <gtest/gtest.h>

#include "NavTestKit.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/nav/NavBlockerPlane.h"

using namespace navtest;
using eng::LogCapture;
using eng::LogLevel;
using eng::Rect;
using eng::Vector3;

namespace {

// Init comes first because the rectangle is derived from the brush's boundaries and position. The
// default pan space leaves world coordinates as they are, so the expected numbers can be read as
// world x and y.
Rect RectOf(NavBrushComponent* b) {
    b->Init(NavPanSpace{});
    return b->panSpaceBoundingRect();
}

TEST(NavBrushStateTest, PanRectangleGrowsByAMarginAndHasAMinimumWidthCentredOnTheBrush) {
    struct Row {
        std::vector<Vector3> bounds;
        Rect expected;
    } rows[] = {
        // One boundary 0.3 right of the centre: a point box, grown, then widened about the brush.
        {{{0.3f, 0.5f, 0}}, {-0.75f, 0.3f, 1.5f, 0.4f}},
        // 2 apart: 2.4 wide.
        {{{-1, 0, 0}, {1, 0, 0}}, {-1.2f, -0.2f, 2.4f, 0.4f}},
        // 1.1 apart: 1.5 from the box itself, centred on the box.
        {{{0.0f, 0, 0}, {1.1f, 0, 0}}, {-0.2f, -0.2f, 1.5f, 0.4f}},
        // 1.0 apart: 1.4, below the minimum: the brush's x plus and minus 0.75.
        {{{0.25f, 0, 0}, {1.25f, 0, 0}}, {-0.75f, -0.2f, 1.5f, 0.4f}},
        // No boundaries: the brush's own point.
        {{}, {-0.75f, -0.2f, 1.5f, 0.4f}},
    };
    // Each brush stands at the origin, so a widened rectangle starts at x = -0.75. The third row
    // reaches 1.5 by its margin alone and must keep its own left edge at -0.2.
    for (const Row& r : rows) {
        Rect got = RectOf(MakeBrush("B", Vector3(0.0f), r.bounds));
        EXPECT_NEAR(got.x, r.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, r.expected.y, 1e-5f);
        EXPECT_NEAR(got.width, r.expected.width, 1e-5f);
        EXPECT_NEAR(got.height, r.expected.height, 1e-5f);
    }
}

// Smaller z is nearer the viewer, and the depth is measured against the brush, not against zero.
// Always and Never decide alone: Always gives a face on stairs at equal depth, and Never refuses
// one at 0.5 nearer.
TEST(NavBrushStateTest, FrontFaceNeedsMoreThanATenthNearerAndNeverOnStairsWhenFront) {
    using Mode = NavBoundaryComponent::FrontFaceMode;
    struct Row {
        float nearer;
        NavBrushComponent::Type type;
        Mode mode;
        bool front;
    } rows[] = {
        {0.1f, NavBrushComponent::Type::Flat, Mode::WhenFront, false},
        {0.11f, NavBrushComponent::Type::Flat, Mode::WhenFront, true},
        {0.5f, NavBrushComponent::Type::Stairs, Mode::WhenFront, false},
        {0.0f, NavBrushComponent::Type::Stairs, Mode::Always, true},
        {0.5f, NavBrushComponent::Type::Flat, Mode::Never, false},
    };
    for (const Row& r : rows) {
        // With the brush at z = 5, a row of 0.11 puts its boundary at z = 4.89.
        NavBrushComponent* b = MakeBrush("B", Vector3(0, 0, 5), {{0.5f, 0, -r.nearer}});
        b->type = r.type;
        NavBoundaryComponent* k = BoundaryAt(b, 0);
        // Type and mode are set before Init, since Init is the call that derives hasFrontFace from
        // them.
        k->frontFaceEligibility = r.mode;
        b->Init(NavPanSpace{});
        EXPECT_EQ(k->hasFrontFace, r.front) << r.nearer;
        // Depth is dropped before the direction is normalised. For the offset (0.5, 0, -0.5) a
        // direction normalised in three dimensions would have an x of about 0.71, not 1.
        EXPECT_NEAR(k->flattenedPanSpaceDir.x, 1.0f, 1e-6f);
    }
}

// CalculateNavState returns true when it recalculated and false when it kept the held rectangle
// and position. A caller can use the result to tell whether anything derived from them is out of
// date.
TEST(NavBrushStateTest, PanStateFollowsTheBrushNotTurnsBelowTheThreshold) {
    NavBrushComponent* b = MakeTile("B", Vector3(0, 0, 0));
    b->Init(NavPanSpace{});
    Rect before = b->panSpaceBoundingRect();
    // A turn whose quaternion dot with the last one stays above 0.999999.
    b->transform()->SetLocalEulerAngles(Vector3(0, 0, 0.1f));
    // A turn of 0.1 degrees gives a dot of cos(0.05 degrees), about 0.9999996, which is above the
    // threshold. About 0.16 degrees would be needed to fall below it.
    EXPECT_FALSE(b->CalculateNavState(NavPanSpace{}));
    EXPECT_EQ(b->panSpaceBoundingRect(), before);
    b->transform()->SetLocalPosition(Vector3(3, 0, 0));
    EXPECT_TRUE(b->CalculateNavState(NavPanSpace{}));
    EXPECT_NEAR(b->panSpaceBoundingRect().x, before.x + 3.0f, 1e-5f);
    EXPECT_NEAR(b->panSpacePos().x, 3.0f, 1e-6f);
    // Moving pan space alone changes nothing: the state follows the brush.
    NavPanSpace shifted;
    shifted.worldToPan = glm::translate(eng::Matrix4x4(1.0f), Vector3(10, 0, 0));
    // The rectangle and position held by the brush still come from the earlier pan space after
    // this call, although a different matrix was passed in.
    EXPECT_FALSE(b->CalculateNavState(shifted));
}

// A negative zone on a boundary means that it has none of its own. Init fills it from the brush,
// and from then on it can't be told apart from a zone set by hand.
TEST(NavBrushStateTest, BoundariesWithANegativeZoneTakeTheBrushZone) {
    NavBrushComponent* b = MakeBrush("B", Vector3(0.0f), {{0.5f, 0, 0}, {-0.5f, 0, 0}});
    BoundaryAt(b, 0)->zone = -1;
    BoundaryAt(b, 1)->zone = 2;
    b->zone = 4;
    b->Init(NavPanSpace{});
    EXPECT_EQ(BoundaryAt(b, 0)->zone, 4);
    EXPECT_EQ(BoundaryAt(b, 1)->zone, 2);
    // A brush of zone -1 gives nothing; a later change of the brush's zone leaves held zones.
    NavBrushComponent* c = MakeBrush("C", Vector3(0.0f), {{0.5f, 0, 0}});
    // The value -3 shows that nothing is copied from a brush without a zone; a plain copy would
    // leave -1 here.
    BoundaryAt(c, 0)->zone = -3;
    c->zone = -1;
    c->Init(NavPanSpace{});
    EXPECT_EQ(BoundaryAt(c, 0)->zone, -3);
    b->zone = 7;
    // Boundary 0 has held 4 since Init, which is no longer negative, so this second pass skips it
    // and the brush's new 7 doesn't reach it.
    b->UpdateBoundaryZones();
    EXPECT_EQ(BoundaryAt(b, 0)->zone, 4);
}

// Of a tile's boundaries, 0 is the right edge and 1 the left. The tiles stand 5 apart, so the
// connection made here owes nothing to their edges meeting.
TEST(NavBrushStateTest, ConnectToSetsBothSidesOnlyWhenPermanent) {
    NavBrushComponent* a = MakeTile("A", Vector3(0.0f));
    NavBrushComponent* b = MakeTile("B", Vector3(5.0f, 0, 0));
    NavBoundaryComponent* ka = BoundaryAt(a, 0);
    NavBoundaryComponent* kb = BoundaryAt(b, 1);
    // Without the permanent flag the call leaves permanentConnection null on both sides.
    ka->ConnectTo(kb, false);
    EXPECT_FALSE(ka->permanentConnection);
    EXPECT_FALSE(kb->permanentConnection);
    ka->ConnectTo(kb, true);
    EXPECT_EQ(ka->permanentConnection.get(), kb);
    EXPECT_EQ(kb->permanentConnection.get(), ka);
    a->Init(NavPanSpace{});
    EXPECT_TRUE(a->hasPermanentConnections());
    ka->ConnectTo(nullptr, true); // clears this side only
    EXPECT_FALSE(ka->permanentConnection);
    // Clearing one side leaves the partner still naming it. Code that wants to part a pair
    // completely has to clear both boundaries.
    EXPECT_EQ(kb->permanentConnection.get(), ka);
    // There is no second Init before this check, so the answer follows what the boundaries hold
    // now and isn't fixed at Init.
    EXPECT_FALSE(a->hasPermanentConnections());
}

// Two things must hold for a block: the centres lie on opposite sides, neither too close to the
// plane, and the segment between them crosses the plane strictly inside the rectangle.
TEST(NavBrushStateTest, BlockerPlaneBlocksTheSegmentBetweenBrushCentresThroughItsRectangle) {
    NavBlockerPlane* plane = eng::GameObject::Create("Plane")->AddComponent<NavBlockerPlane>();
    // The plane stands at the origin, so a size of 2 by 2 covers x and y from -1 to 1. A crossing
    // at x = 1 is on the edge and doesn't count.
    plane->width = 2;
    plane->height = 2;
    auto brushAt = [](Vector3 p) { return MakeTile("B", p); };
    struct Row {
        Vector3 a, b;
        bool blocked;
    } rows[] = {
        {{0, 0, -1}, {0, 0, 1}, true},
        {{0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, true},
        {{0, 0, 1}, {0, 0, 2}, false},       // same side
        {{0, 0, 0}, {0, 0, 1}, false},       // 0 counts as positive
        {{0, 0, -0.005f}, {0, 0, 1}, false}, // too near the plane
        {{0, 0, -1}, {0, 0, 0.005f}, false},
        {{1.0f, 0, -1}, {1.0f, 0, 1}, false}, // on the edge: strict
        {{3, 0, -1}, {3, 0, 1}, false},
        {{-3, 0, -1}, {3, 0, 1}, true}, // crosses at x = 0
    };
    // Only the crossing point is held against the rectangle. In the last row both centres lie at x
    // = 3 or -3, outside it, and the segment is still blocked.
    for (const Row& r : rows)
        EXPECT_EQ(plane->DoesBlockConnection(brushAt(r.a), brushAt(r.b)), r.blocked) << r.a.x << "," << r.a.z;
}

TEST(NavBrushStateTest, AScaledBlockerPlaneIsReported) {
    LogCapture log;
    auto* go = eng::GameObject::Create("Plane");
    // A single axis that differs from 1 is enough for the report.
    go->transform()->SetLocalScale(Vector3(2, 1, 1));
    go->AddComponent<NavBlockerPlane>();
    Frames();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavBlockerPlane must have scale == 1"));
}

// The search for an owner goes on past the direct parent, so a misplaced boundary is reported but
// still works as part of the brush.
TEST(NavBrushStateTest, ABoundaryWithoutABrushOnItsParentIsReportedAndBelongsToTheBrushAbove) {
    LogCapture log;
    NavBrushComponent* b = MakeTile("B", Vector3(0.0f));
    // A boundary under an empty child of the brush.
    auto* group = eng::GameObject::Create("Group");
    group->transform()->SetParent(b->transform(), false);
    auto* k = eng::GameObject::Create("Loose");
    k->transform()->SetParent(group->transform(), false);
    k->transform()->SetLocalPosition(Vector3(0, 2, 0));
    auto* loose = k->AddComponent<NavBoundaryComponent>();
    b->Init(NavPanSpace{});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no NavBrushComponent on its parent object"));
    EXPECT_EQ(loose->parentBrush(), b);
    // The tile's own four boundaries and the loose one.
    EXPECT_EQ(b->boundaries().size(), 5u);
}

TEST(NavBrushStateTest, QueriesOfABrush) {
    NavBrushComponent* a = MakeTile("A", Vector3(0.0f));
    NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 0));
    NavBrushComponent* c = MakeTile("C", Vector3(5, 0, 0));
    auto g = MakeGraph({a, b, c});
    // Two rescans are needed because the first makes static links only, and these tiles are
    // dynamic.
    Rescan2(*g);
    EXPECT_TRUE(a->IsConnectedToBrush(b));
    EXPECT_FALSE(a->IsConnectedToBrush(c));
    // A's right edge and B's left edge meet at x = 0.5, which is why boundaries 0 and 1 are the
    // ends of the link.
    EXPECT_EQ(a->GetConnectionBoundary(b), BoundaryAt(a, 0));
    NavBrushLink* link = a->GetLinkToBrush(b);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetOtherBoundary(BoundaryAt(a, 0)), BoundaryAt(b, 1));
    // The other end can be asked for by boundary or by brush. A brush at neither end, such as C,
    // gives null.
    EXPECT_EQ(link->GetOtherBoundary(a), BoundaryAt(b, 1));
    EXPECT_EQ(link->GetOtherBoundary(c), nullptr);
    EXPECT_EQ(BoundaryAt(a, 0)->GetLinkTo(BoundaryAt(b, 1)), link);
    EXPECT_TRUE(link->enabled);
    EXPECT_EQ(a->GetOwningDoor(), nullptr);

    // Nav positions: the indicator transform only when asked; stairs raised along the normal.
    auto* marker = eng::GameObject::Create("Marker");
    marker->transform()->SetLocalPosition(Vector3(0, 3, 0));
    a->navIndicatorPosition = marker->transform();
    // The marker is set but its flag is still off, so the brush's own position is returned.
    EXPECT_EQ(a->GetNavPosition(), Vector3(0.0f));
    a->useNavIndicatorPositionForLocomotion = true;
    EXPECT_EQ(a->GetNavPosition(), Vector3(0, 3, 0));
    a->type = NavBrushComponent::Type::Stairs;
    // The marker's height of 3 plus 0.1 for stairs.
    EXPECT_NEAR(a->GetNavIndicatorPosition().y, 3.1f, 1e-6f);
    // The boundary itself is at x = 0.5; the debug position is drawn in by 0.1 towards the brush's
    // centre.
    EXPECT_NEAR(BoundaryAt(a, 0)->GetDebugPos().x, 0.4f, 1e-6f);
}

// Fields and targets are looked up by string, so renaming or unregistering one still compiles and
// shows up only at run time. These checks hold the names in place.
TEST(NavBrushStateTest, LevelDataReachesTheBrushByName) {
    const eng::TypeInfo* brush = eng::TypeRegistry::Find("NavBrushComponent");
    ASSERT_NE(brush, nullptr);
    for (const char* f : {"zone", "type", "normal", "depthReferenceObject", "depthRefOnlyWhenConnected", "useRealDepth",
                          "touchable", "touchableWhenFacingAway", "navIndicatorPosition",
                          "useNavIndicatorPositionForLocomotion", "chunkIndex", "isStatic", "debugMe"})
        EXPECT_NE(brush->FindField(f), nullptr) << f;
    const eng::TargetInfo* target = brush->FindTarget("DisableTotemAccess");
    ASSERT_NE(target, nullptr);
    NavBrushComponent* b = MakeTile("B", Vector3(0.0f));
    EXPECT_FALSE(target->invoke(b).has_value()); // no routine, done at once
    EXPECT_EQ(b->type, NavBrushComponent::Type::NoTotem);
    EXPECT_NE(brush->FindTarget("SetDone"), nullptr);
    for (const char* t : {"NavBoundaryComponent", "NavBlockerPlane", "NavBlockerVolume", "NavChunk", "NavManager", "NavUtils"})
        EXPECT_NE(eng::TypeRegistry::Find(t), nullptr) << t;
    EXPECT_NE(eng::TypeRegistry::Find("NavBoundaryComponent")->FindField("permanentConnection"), nullptr);
    EXPECT_NE(eng::TypeRegistry::Find("NavBoundaryComponent")->FindField("frontFaceEligibility"), nullptr);
    EXPECT_NE(eng::TypeRegistry::Find("NavManager")->FindField("zoneRestrictions"), nullptr);
}

} // namespace
