// Where a walker stands and which way it faces between two brushes, above
// all brushes that meet only on screen: tile A on the ground and tile B half a
// unit higher and half a unit nearer the camera, whose facing sides coincide
// only as seen through the camera (which looks down at 45 degrees).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/scene/GameScene.h"
#include "WalkWorld.h"

namespace {

using eng::Quaternion;
using eng::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

bool SameRotation(Quaternion a, Quaternion b) { return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-6f; }

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = world.Tile("A", {0, 0, 0});
        // Turned 20 degrees about x: facing along +x it still rolls differently from A.
        b = world.Tile("B", {1, 0.5f, -0.5f}, NavBrushComponent::Type::Flat, {20, 0, 0});
        walker = world.Walker("Walker", {0, 0, 0});
        world.Settle();
        ASSERT_TRUE(a->IsConnectedToBrush(b));
        walker->SetLocomotionNodes(a, b);
        ASSERT_TRUE(walker->AreTravelBrushesConnected());
    }
    static Vector3 Pan(Vector3 world) { return GameScene::WorldToPanPoint(world); }
    static Vector3 PanLerp(Vector3 p, Vector3 q, float t) { return Pan(p) + (Pan(q) - Pan(p)) * t; }

    WalkWorld world;
    NavBrushComponent* a = nullptr;
    NavBrushComponent* b = nullptr;
    TestWalker* walker = nullptr;
};

TEST_F(PlacementTest, AcrossAScreenJoinTheWalkerMovesStraightOnScreenAndStaysOnTheHigherPlane) {
    const Vector3 s = a->transform()->position();
    const Vector3 t = b->transform()->position();
    const Vector3 join = (WalkWorld::Boundary(a, 0)->transform()->position() + WalkWorld::Boundary(b, 1)->transform()->position()) * 0.5f;
    for (float step : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const Vector3 p = walker->GetBetweenBrushPosition(step);
        const Vector3 expected = step < 0.5f ? PanLerp(s, join, 2.0f * step) : PanLerp(join, t, 2.0f * (step - 0.5f));
        const Vector3 pan = Pan(p);
        // On screen: source, join point, target, without a jump.
        EXPECT_NEAR(pan.x, expected.x, 1e-4f) << step;
        EXPECT_NEAR(pan.y, expected.y, 1e-4f) << step;
        // In depth: slid along the view onto B's plane, the higher of the two.
        EXPECT_NEAR(p.y, 0.5f, 1e-4f) << step;
    }
}

TEST_F(PlacementTest, AcrossAScreenJoinTheWalkerTurnsGradually) {
    const Quaternion from = walker->GetRotationOnBrushTowardsBoundary(a, WalkWorld::Boundary(a, 0));
    const Quaternion to = walker->GetRotationOnBrushFromBoundary(b, WalkWorld::Boundary(b, 1));
    ASSERT_FALSE(SameRotation(from, to));
    EXPECT_TRUE(SameRotation(walker->GetBetweenBrushOrientation(0.0f), from));
    EXPECT_TRUE(SameRotation(walker->GetBetweenBrushOrientation(1.0f), to));
    const Quaternion half = walker->GetBetweenBrushOrientation(0.5f);
    EXPECT_FALSE(SameRotation(half, from));
    EXPECT_FALSE(SameRotation(half, to));
    // Both face along +x: A looks toward its side, B away from the side it is entered by.
    ExpectNear(eng::math::Rotate(from, eng::math::Forward()), {1, 0, 0}, "from");
    ExpectNear(eng::math::Rotate(to, eng::math::Forward()), {1, 0, 0}, "to");
}

TEST_F(PlacementTest, AcrossABrokenJoinTheWalkerGoesByEachBoundaryAndTurnsAtOnceJustPastHalfWay) {
    b->transform()->SetPosition({4, 0.5f, -0.5f});
    walker->UpdateAreTravelBrushesConnected();
    ASSERT_FALSE(walker->AreTravelBrushesConnected());
    // First half toward A's own side, on A's plane.
    ExpectNear(walker->GetBetweenBrushPosition(0.25f), {0.25f, 0, 0}, "first half");
    // Second half from B's side; both planes from B while the walker is past half way.
    walker->interpT = 0.75f;
    ExpectNear(walker->GetBetweenBrushPosition(0.75f), {3.75f, 0.5f, -0.5f}, "second half");

    const Quaternion from = walker->GetRotationOnBrushTowardsBoundary(a, WalkWorld::Boundary(a, 0));
    const Quaternion to = walker->GetRotationOnBrushFromBoundary(b, WalkWorld::Boundary(b, 1));
    EXPECT_TRUE(SameRotation(walker->GetBetweenBrushOrientation(0.3f), from));
    EXPECT_TRUE(SameRotation(walker->GetBetweenBrushOrientation(0.5f), from));
    EXPECT_TRUE(SameRotation(walker->GetBetweenBrushOrientation(0.51f), to));
}

TEST_F(PlacementTest, TheViewProjectionLeavesSurfacesSeenEdgeOnOrFromBelowAlone) {
    const Vector3 c(0.3f, 0.2f, 0.1f), f(0, 0, 0), t(0, 1, 0);
    const Vector3 edgeOn = eng::math::Normalized(Vector3(0, 1, 1));  // at right angles to the view
    EXPECT_EQ(walker->CalculateMagicPlayerProjection(c, f, t, edgeOn), c);
    EXPECT_EQ(walker->CalculateMagicPlayerProjection(c, f, t, Vector3(0, -1, 0)), c);
    const Vector3 projected = walker->CalculateMagicPlayerProjection(c, f, t, Vector3(0, 1, 0));
    EXPECT_NEAR(projected.y, 1.0f, 1e-5f);
    // Below both planes the point moves away from the camera onto the higher one.
    const Vector3 high(0.3f, 2.0f, 0.1f);
    EXPECT_NEAR(walker->CalculateMagicPlayerProjection(high, f, t, Vector3(0, 1, 0)).y, 1.0f, 1e-5f);
}

TEST_F(PlacementTest, ADepthReferenceSlidesAlongTheViewToTheReferenceLoweredHalfAUnit) {
    const Vector3 forward = eng::Camera::main()->transform()->forward();
    const Vector3 p(1, 2, 3), ref(-2, 1, 0.5f);
    const Vector3 r = walker->CalculateFromDepthReference(p, ref);
    EXPECT_NEAR(glm::dot(r, forward), glm::dot(ref - Vector3(0, 0.5f, 0), forward), 1e-4f);
    EXPECT_NEAR(glm::length(glm::cross(r - p, forward)), 0.0f, 1e-4f);
}

TEST_F(PlacementTest, ADepthReferenceAppliesAboveTheBrushOrWhileItsBrushIsJoined) {
    eng::GameObject* above = eng::GameObject::Create("Above");
    above->transform()->SetPosition({0, 1, 0});
    eng::GameObject* below = eng::GameObject::Create("Below");
    below->transform()->SetPosition({0, -1, 0});
    a->depthReferenceObject = above;
    EXPECT_TRUE(walker->IsDepthReferenceValid(a));
    a->depthReferenceObject = below;
    EXPECT_FALSE(walker->IsDepthReferenceValid(a));
    // Only while joined: B is joined to A until it moves away.
    a->depthReferenceObject = b->gameObject();
    a->depthRefOnlyWhenConnected = true;
    EXPECT_TRUE(walker->IsDepthReferenceValid(a));
    b->transform()->SetPosition({4, 0.5f, -0.5f});
    EXPECT_FALSE(walker->IsDepthReferenceValid(a));
    a->depthReferenceObject = nullptr;
    EXPECT_FALSE(walker->IsDepthReferenceValid(a));
}

TEST_F(PlacementTest, FacingABrushLooksAtTheOwnSideTowardItOrKeepsTheWalkersForward) {
    walker->transform()->SetRotation(eng::math::Euler(0, 30, 0));
    const Vector3 forward = walker->transform()->forward();
    ExpectNear(walker->GetFaceBrushDirection(a, a), forward, "own brush");
    ExpectNear(walker->GetFaceBrushDirection(b, a), {1, 0, 0}, "joined brush");
    NavBrushComponent* far = world.Tile("Far", {0, 0, -6});
    ExpectNear(walker->GetFaceBrushDirection(far, a), {0, 0, -1}, "unjoined brush");
}

} // namespace
