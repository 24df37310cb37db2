/*
 * Builds small scenes of box and sphere colliders, casts rays or tests overlaps against them, and
 * compares the answers with distances worked out by hand. Most ray tests share one ray along z, so
 * a collider's place on that axis fixes its distance and its rank among the hits. Queries go
 * either through the whole scene, with layer, trigger and distance filters, or straight to one
 * collider. Exact hit counts and orders hold only if a test begins with an empty world and default
 * query settings, because colliders and the trigger switch are global state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Project.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {

// The position is the centre of the box and size is its full edge length, so the faces lie half a
// size away on each side. A transform scale set later multiplies that size.
BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3(1.0f), int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    auto* b = go->AddComponent<BoxCollider>();
    b->size = size;
    return b;
}

// The radius is in local units. The transform's scale changes the effective radius, as the test
// with a scaled ball checks.
SphereCollider* Ball(const char* name, Vector3 position, float radius = 0.5f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* s = go->AddComponent<SphereCollider>();
    s->radius = radius;
    return s;
}

// Starts at z = -10, so a unit box centred at z = c is entered at c - 0.5, a distance of c + 9.5.
// The expected distances below follow from this.
const Ray kAlongZ{{0, 0, -10}, {0, 0, 1}};

// Compares each component separately with an absolute tolerance, since rotation and normalisation
// leave rounding errors that an exact comparison would reject.
void ExpectVec(Vector3 got, Vector3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

} // namespace

TEST(Raycast, LayerMaskPicksTheNearestOnTheAskedLayers) {
    const int touchable = Project::NameToLayer("Touchable");
    // Stops the test if the project has no such layer, before a negative number is used as a layer
    // index.
    ASSERT_GE(touchable, 0);
    Box("near default", {0, 0, 0}, Vector3(1.0f), 0);
    auto* far = Box("far touchable", {0, 0, 5}, Vector3(1.0f), touchable);
    Box("farther water", {0, 0, 9}, Vector3(1.0f), Project::NameToLayer("Water"));

    RaycastHit hit;
    // The default box is nearer, at 9.5, so getting 14.5 shows that the mask is applied before the
    // nearest hit is chosen and not to the nearest hit afterwards.
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Physics::kInfinity, LayerMask::GetMask({"Touchable"})));
    EXPECT_EQ(hit.collider, far);
    EXPECT_FLOAT_EQ(hit.distance, 14.5f);
    EXPECT_EQ(hit.transform(), far->transform());

    std::array<RaycastHit, 8> buf;
    // Two layers in the mask leave the boxes at 14.5 and 18.5. The count is the number of hits
    // written, not the size of the buffer.
    EXPECT_EQ(Physics::RaycastNonAlloc(kAlongZ, buf, Physics::kInfinity, LayerMask::GetMask({"Touchable", "Water"})), 2);
    EXPECT_EQ(buf[0].collider, far);
    EXPECT_EQ(Physics::RaycastAll(kAlongZ).size(), 3u);
    EXPECT_FALSE(Physics::Raycast(kAlongZ, hit, Physics::kInfinity, LayerMask::GetMask({"UI"})));
    // A mask of 0 selects no layer, so nothing can be hit.
    EXPECT_FALSE(Physics::Raycast(kAlongZ, hit, Physics::kInfinity, 0));
}

TEST(Raycast, MaxDistanceAndDirectionLength) {
    Box("b", {0, 0, 0});
    RaycastHit hit;
    // The near face is at z = -0.5, 9.5 from the origin. A limit of 9.4 falls short, while a limit
    // equal to the distance still counts as a hit.
    EXPECT_FALSE(Physics::Raycast(kAlongZ, hit, 9.4f));
    EXPECT_TRUE(Physics::Raycast(kAlongZ, hit, 9.5f));
    // The direction need not be of unit length; distances are in world units.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 7}}, hit));
    // With a direction of length 7, a distance left in ray parameter units would come out as 9.5 /
    // 7, about 1.36.
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    ExpectVec(hit.point, {0, 0, -0.5f});
    ExpectVec(hit.normal, {0, 0, -1});
    // A zero direction gives a miss instead of dividing by zero length, and a box behind the
    // origin is not hit either.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 0}}, hit));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, -1}}, hit));
}

// 150 boxes on the ray, created in a scrambled order: the buffer of 100 gets
// the nearest 100, nearest first.
TEST(Raycast, BufferCapKeepsTheNearestInOrder) {
    std::vector<int> order(150);
    std::iota(order.begin(), order.end(), 0);
    // A fixed scramble (not random): stride 7 is coprime with 150.
    for (int i = 0; i < 150; ++i) order[i] = (i * 7) % 150;
    // Slot numbers set the position and the loop sets the creation order. The boxes come at slots
    // 0, 7, 14 and so on, and at i = 22 the value 154 wraps to slot 4, at z = 8. The spacing of 2
    // leaves a gap of 1 between neighbours, so no two distances are equal.
    for (int slot : order) Box("b", {0, 0, 2.0f * slot}, Vector3(1.0f));

    std::vector<RaycastHit> buf(100);
    const int n = Physics::RaycastNonAlloc(kAlongZ, buf.data(), static_cast<int>(buf.size()));
    ASSERT_EQ(n, 100);
    for (int i = 0; i < n; ++i) {
        // Entry i must be slot i, which puts the last one kept at 9.5 + 198 = 207.5. A query that
        // stopped after the first 100 colliders it met would leave holes in this sequence.
        EXPECT_FLOAT_EQ(buf[i].distance, 9.5f + 2.0f * i) << i;
        EXPECT_FLOAT_EQ(buf[i].transform()->position().z, 2.0f * i) << i;
    }
    auto all = Physics::RaycastAll(kAlongZ);
    ASSERT_EQ(all.size(), 150u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.distance < b.distance; }));
    RaycastHit nearest;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, nearest));
    EXPECT_EQ(nearest.collider, all.front().collider);
    // A capacity of zero is valid input and reports no hits.
    EXPECT_EQ(Physics::RaycastNonAlloc(kAlongZ, buf.data(), 0), 0);
}

TEST(Raycast, EqualDistancesKeepCreationOrder) {
    // Two boxes with the same near face, the second one created first would
    // sort first if order came from anything but creation.
    auto* first = Box("first", {0, 0, 0}, Vector3(1.0f));
    auto* second = Box("second", {0, 0, 0.5f}, Vector3(2.0f));  // near face also at z = -0.5
    auto* ball = Ball("ball", {0, 0, 5});
    std::array<RaycastHit, 3> buf;
    ASSERT_EQ(Physics::RaycastNonAlloc(kAlongZ, buf), 3);
    EXPECT_EQ(buf[0].collider, first);
    EXPECT_EQ(buf[1].collider, second);
    EXPECT_EQ(buf[2].collider, ball);
    EXPECT_FLOAT_EQ(buf[0].distance, buf[1].distance);
    // With room for one hit, the tie at 9.5 has to be settled while hits are being dropped, not
    // just in a final sort. The earlier box must still win.
    std::array<RaycastHit, 1> one;
    ASSERT_EQ(Physics::RaycastNonAlloc(kAlongZ, one), 1);
    EXPECT_EQ(one[0].collider, first);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider, first);
}

TEST(Raycast, RotatedAndScaledBoxGivesTheFacePointAndNormal) {
    // Tilted 30 degrees about z and stretched along its own x: the top face
    // is a plane through centre + n * 0.5 with n the rotated up axis.
    auto* box = Box("tilted", {1, 2, 3});
    box->transform()->SetEulerAngles({0, 0, 30});
    box->transform()->SetLocalScale({3, 1, 1});
    const Vector3 n = math::Rotate(math::Euler(0, 0, 30), math::Up());
    const Vector3 c(1, 2, 3);
    const Ray down{{1.5f, 10, 3}, {0, -1, 0}};
    // Solve n . (p - c) = 0.5 for p = (1.5, y, 3).
    const float y = c.y + (0.5f - n.x * 0.5f) / n.y;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    ExpectVec(hit.point, {1.5f, y, 3});
    ExpectVec(hit.normal, n);
    EXPECT_NEAR(hit.distance, 10 - y, 1e-4f);

    // Along its long axis from the side: the end face 1.5 from the centre.
    const Vector3 ax = math::Rotate(math::Euler(0, 0, 30), math::Right());
    // The ray starts 10 from the centre along the stretched axis and points back at it, which
    // leaves 10 - 1.5 = 8.5 to the end face.
    ASSERT_TRUE(Physics::Raycast(Ray{c + ax * 10.0f, -ax}, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    ExpectVec(hit.normal, ax);

    // Bounds hold the rotated box.
    const Bounds b = box->bounds();
    // The world extent in x sums each half size times the x part of its axis: 0.866 * 1.5 + 0.5 *
    // 0.5 = 1.549. The box's z axis has no x part and adds nothing.
    const float ex = std::fabs(ax.x) * 1.5f + std::fabs(n.x) * 0.5f;
    EXPECT_NEAR(b.extents.x, ex, 1e-4f);
    ExpectVec(b.center, c);
}

TEST(Raycast, ChildBoxFollowsParentTransformAndSphereScalesByLargestAxis) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({0, 0, 10});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 1});  // world z = 12
    auto* box = child->AddComponent<BoxCollider>();
    box->center = {0, 0, 0.5f};                       // world z = 13, half size 1
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    // The parent's scale of 2 applies to the centre offset and to the half size alike, so the near
    // face is at 13 - 1 = 12.
    EXPECT_FLOAT_EQ(hit.distance, 12.0f);

    auto* ball = Ball("ball", {0, 5, 0}, 0.5f);
    // A sphere stays a sphere under uneven scale and takes the largest axis by magnitude. Here
    // that is 3, giving a radius of 1.5 and a hit at 10 - 1.5 = 8.5. Ignoring the sign matters,
    // since a plain maximum would pick 1.
    ball->transform()->SetLocalScale({1, -3, 0.5f});
    ASSERT_TRUE(Physics::Raycast(Ray{{-10, 5, 0}, {1, 0, 0}}, hit));
    EXPECT_EQ(hit.collider, ball);
    EXPECT_FLOAT_EQ(hit.distance, 8.5f);
    ExpectVec(hit.normal, {-1, 0, 0});
}

TEST(Raycast, StartingInsideHitsAtZeroWithTheNormalAgainstTheRay) {
    auto* box = Box("box", {0, 0, 0}, Vector3(4.0f));
    auto* ball = Ball("ball", {10, 0, 0}, 2.0f);
    const Vector3 dir = glm::normalize(Vector3(1, 1, 0));
    // Each collider is asked directly, so one set of checks covers the box and the sphere without
    // the other one interfering.
    for (Collider* c : std::initializer_list<Collider*>{box, ball}) {
        SCOPED_TRACE(c->name());
        // Half a unit off centre is well within both shapes, whose half size and radius are 2.
        // Being off centre also keeps the sphere's own outward normal from matching the expected
        // one by chance.
        const Vector3 inside = c->transform()->position() + Vector3(0.5f, 0, 0);
        RaycastHit hit;
        ASSERT_TRUE(c->Raycast(Ray{inside, dir}, hit, 100));
        EXPECT_EQ(hit.distance, 0.0f);
        ExpectVec(hit.point, inside);
        ExpectVec(hit.normal, -dir);
    }
}

// A scene query along this ray would return the blocker at 9.5. Asking the target itself must give
// its own near point, z = 4, at a distance of 14, which is why a limit of 13.9 misses.
TEST(Raycast, AgainstOneColliderIgnoresTheOthers) {
    Box("blocker", {0, 0, 0});
    auto* target = Ball("target", {0, 0, 5}, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(target->Raycast(kAlongZ, hit, 100));
    EXPECT_EQ(hit.collider, target);
    EXPECT_FLOAT_EQ(hit.distance, 14.0f);
    ExpectVec(hit.point, {0, 0, 4});
    ExpectVec(hit.normal, {0, 0, -1});
    EXPECT_FALSE(target->Raycast(kAlongZ, hit, 13.9f));
    EXPECT_FALSE(target->Raycast(Ray{{0, 0, -10}, {0, 1, 0}}, hit, 100));
    // Its layer and trigger flag do not matter; being disabled does.
    target->isTrigger = true;
    target->gameObject()->SetLayer(5);
    EXPECT_TRUE(target->Raycast(kAlongZ, hit, 100));
    target->SetEnabled(false);
    EXPECT_FALSE(target->Raycast(kAlongZ, hit, 100));
}

TEST(Raycast, DisabledInactiveAndTriggerFiltering) {
    auto* a = Box("a", {0, 0, 0});
    auto* b = Box("b", {0, 0, 2});
    auto* c = Box("c", {0, 0, 4});
    auto* d = Box("d", {0, 0, 6});
    // The boxes sit at distances 9.5, 11.5, 13.5 and 15.5. The nearest is switched off itself, the
    // second through its inactive parent, and the third is a trigger, so each filter shows up as a
    // different nearest hit.
    a->SetEnabled(false);
    GameObject* holder = GameObject::Create("holder");
    b->transform()->SetParent(holder->transform());
    holder->SetActive(false);
    c->isTrigger = true;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider, c);  // triggers are hit by default
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Physics::kInfinity, LayerMask::Everything(), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, d);
    // The global switch decides only for queries that do not state a trigger mode. The explicit
    // Collide below still reaches c while the switch is off.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider, d);
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit, Physics::kInfinity, LayerMask::Everything(), QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, c);

    EXPECT_EQ(a->bounds().extents, Vector3(0.0f));  // no bounds while disabled
    // Reactivating the parent brings b back without touching b itself, so a, b and d make up the
    // three hits counted at the end.
    holder->SetActive(true);
    a->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider, a);
    EXPECT_EQ(Physics::RaycastAll(kAlongZ).size(), 3u);  // c is a trigger, still ignored globally
}

TEST(Raycast, DestroyedCollidersAreGone) {
    auto* a = Box("a", {0, 0, 0});
    auto* b = Box("b", {0, 0, 3});
    DestroyImmediate(a->gameObject());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kAlongZ, hit));
    EXPECT_EQ(hit.collider, b);
    // This removes just the component, while the earlier call removed a whole game object. Both
    // ways must take the collider out of the queries and out of the global list.
    DestroyImmediate(b);
    EXPECT_FALSE(Physics::Raycast(kAlongZ, hit));
    EXPECT_TRUE(Physics::allColliders().empty());
}

TEST(Overlap, SphereFindsBoxesAndSpheresItTouches) {
    auto* box = Box("box", {0, 0, 0}, Vector3(2.0f));
    box->transform()->SetEulerAngles({0, 45, 0});
    auto* ball = Ball("ball", {3, 0, 0}, 0.5f);
    auto* trigger = Ball("trigger", {0, 3, 0}, 0.5f);
    trigger->isTrigger = true;

    // The rotated box's corner reaches x = sqrt(2).
    EXPECT_TRUE(Physics::CheckSphere({1.8f, 0, 0}, 0.4f));
    EXPECT_FALSE(Physics::CheckSphere({1.9f, 0, 0}, 0.4f));
    // Spans x from 0.49 to 2.51 and so just reaches the ball. Comparing vectors also checks the
    // order of the results, which here matches creation order.
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.01f), (std::vector<Collider*>{box, ball}));
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 0}, 1.05f), (std::vector<Collider*>{box, trigger}));
    EXPECT_EQ(Physics::OverlapSphere({0, 2, 0}, 1.05f, LayerMask::Everything(), QueryTriggerInteraction::Ignore),
              (std::vector<Collider*>{box}));
    EXPECT_TRUE(Physics::OverlapSphere({10, 10, 10}, 1.0f).empty());
}

TEST(Overlap, ComponentRegistrationNamesTheColliderTypes) {
    GameObject* go = GameObject::Create("go");
    auto* box = go->AddComponent<BoxCollider>();
    EXPECT_EQ(box->TypeName(), "BoxCollider");
    // Looking up the base type's name must find a component of a derived type.
    EXPECT_NE(go->GetComponentByTypeName("Collider"), nullptr);
}

TEST(Overlap, RotatedBoxesSeparateOnlyWhenAFaceOrEdgeAxisSplitsThem) {
    using physics::Shape;
    const Quaternion turned = math::Euler(0, 0, 45);
    const Shape diamond = Shape::Box({0, 0, 0}, turned, {0.5f, 0.5f, 0.5f});  // corner at x = 0.707
    struct Case {
        float x;
        bool overlaps;
    };
    // The left face is at 0.6 and then at 0.8, on either side of the diamond's corner at 0.707.
    for (Case c : {Case{1.1f, true}, Case{1.3f, false}}) {
        SCOPED_TRACE(c.x);
        // An upright unit box whose left face is at x - 0.5.
        EXPECT_EQ(physics::Overlap(diamond, Shape::Box({c.x, 0, 0}, math::Identity(), {0.5f, 0.5f, 0.5f})), c.overlaps);
    }
    // Two boxes turned about different axes whose bounds overlap but which
    // only an edge-by-edge axis separates.
    const Shape a = Shape::Box({0, 0, 0}, math::Euler(0, 45, 0), {0.5f, 0.5f, 0.5f});
    const Shape b = Shape::Box({0.55f, 0.55f, 1.35f}, math::Euler(45, 0, 0), {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(ShapeBounds(a).Intersects(ShapeBounds(b)));
    // Along (1, 1, 1) the centres are 2.45 / 1.732 = 1.415 apart, while the two half widths add up
    // to 1.394, so there is a gap. No face axis shows it, so a test limited to face normals would
    // report an overlap. Moving b to z = 1.1 shortens the distance to 1.270 and closes the gap.
    EXPECT_FALSE(physics::Overlap(a, b));
    EXPECT_TRUE(physics::Overlap(a, Shape::Box({0.55f, 0.55f, 1.1f}, math::Euler(45, 0, 0), {0.5f, 0.5f, 0.5f})));
}
