/*
 * Drops bodies into simple scenes, steps the simulation by 0.02 s at a time and checks where they
 * stop, when they sleep and what wakes them. The helpers build a floor and a falling prop, and a
 * stepping loop runs until the body sleeps. Scene contents and gravity are global, so a test needs
 * a world without leftovers and default gravity at its start.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {

// The slab is 1 thick and its centre is placed half a unit down, so that its upper face lies
// exactly at top.
BoxCollider* Floor(float top = 0.0f) {
    GameObject* go = GameObject::Create("floor");
    go->transform()->SetPosition({0, top - 0.5f, 0});
    auto* b = go->AddComponent<BoxCollider>();
    b->size = {20, 1, 20};
    return b;
}

// Returns the number of steps taken before the body was seen asleep, 0 if it already slept, or -1
// if it never did within the limit. Callers that require more than 0 thus reject both a body that
// never moved and one that never settled. The default limit is 20 simulated seconds.
int StepUntilAsleep(Rigidbody* body, int limit = 1000) {
    for (int i = 0; i < limit; ++i) {
        if (body->IsSleeping()) return i;
        Physics::Simulate(0.02f);
    }
    return -1;
}

enum class Shape { Sphere, Box, TiltedBox };

Rigidbody* Prop(Shape shape, Vector3 at) {
    GameObject* go = GameObject::Create("prop");
    go->transform()->SetPosition(at);
    if (shape == Shape::Sphere) go->AddComponent<SphereCollider>()->radius = 0.5f;
    else go->AddComponent<BoxCollider>();
    if (shape == Shape::TiltedBox) go->transform()->SetEulerAngles({0, 0, 45});
    return go->AddComponent<Rigidbody>();
}

} // namespace

TEST(Rigidbody, FallsAndComesToRestOnTheFloorWithVelocityExactlyZero) {
    struct Case {
        Shape shape;
        float restY;  // centre height when resting on y = 0
    };
    // The rest heights are the radius, half the edge, and half the diagonal of the unit square,
    // about 0.707, since the tilted box comes to rest on its edge.
    for (Case c : {Case{Shape::Sphere, 0.5f}, Case{Shape::Box, 0.5f}, Case{Shape::TiltedBox, std::sqrt(0.5f)}}) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        // Each case drops its prop at the same spot, so without the reset it would land on the
        // previous one.
        World::Reset();
        Floor();
        Rigidbody* body = Prop(c.shape, {0.3f, 4, 0});
        Physics::Simulate(0.02f);
        EXPECT_LT(body->velocity().y, 0.0f);
        EXPECT_FALSE(body->IsSleeping());
        ASSERT_GT(StepUntilAsleep(body), 0);
        EXPECT_EQ(body->velocity(), Vector3(0.0f));
        EXPECT_NEAR(body->position().y, c.restY, 0.011f);
        EXPECT_FLOAT_EQ(body->position().x, 0.3f);

        // Resting stays put exactly, and a wake-up settles again in place.
        const Vector3 rest = body->position();
        for (int i = 0; i < 50; ++i) Physics::Simulate(0.02f);
        EXPECT_EQ(body->position(), rest);
        body->WakeUp();
        Physics::Simulate(0.02f);
        // One step is enough here, because the woken body is already in contact with the floor.
        EXPECT_TRUE(body->IsSleeping());
        EXPECT_EQ(body->velocity(), Vector3(0.0f));
        EXPECT_NEAR(body->position().y, rest.y, 0.011f);
    }
}

TEST(Rigidbody, FallsFreelyWithGravityUntilSomethingIsBelow) {
    Rigidbody* body = Prop(Shape::Sphere, {0, 0, 0});
    for (int i = 0; i < 50; ++i) Physics::Simulate(0.02f);  // one second
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);
    // Stepping makes the fall differ from the exact 4.905 by up to about 9.81 * 0.02 / 2 = 0.098,
    // which the tolerance of 0.15 allows for.
    EXPECT_NEAR(body->position().y, -0.5f * 9.81f, 0.15f);
    EXPECT_FALSE(body->IsSleeping());
}

TEST(Rigidbody, TriggersDoNotHoldItUpAndRemovingTheFloorWakesIt) {
    BoxCollider* floor = Floor();
    GameObject* zone = GameObject::Create("zone");
    // The zone fills y from 1.75 to 2.25, right in the path of the fall. If it were solid, the
    // ball would stop at 2.75 instead of 0.5.
    zone->transform()->SetPosition({0, 2, 0});
    auto* z = zone->AddComponent<BoxCollider>();
    z->size = {5, 0.5f, 5};
    z->isTrigger = true;
    Rigidbody* body = Prop(Shape::Sphere, {0, 4, 0});
    ASSERT_GT(StepUntilAsleep(body), 0);
    EXPECT_NEAR(body->position().y, 0.5f, 0.011f);

    // Nothing calls WakeUp here. Losing its support must wake the sleeping body by itself, or it
    // would hang in the air.
    floor->SetEnabled(false);
    Physics::Simulate(0.02f);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(body->position().y, 0.5f);
}

TEST(Rigidbody, ForcesAndVelocityWakeItAndKinematicBodiesStay) {
    Floor();
    Rigidbody* body = Prop(Shape::Box, {0, 0.5f, 0});
    // Zero is accepted because the box starts at its rest height and may count as asleep at once.
    ASSERT_GE(StepUntilAsleep(body), 0);
    body->AddForce({0, 5, 0}, ForceMode::Impulse);  // mass 1: 5 m/s up
    EXPECT_FALSE(body->IsSleeping());
    Physics::Simulate(0.02f);
    EXPECT_GT(body->position().y, 0.55f);
    EXPECT_NEAR(body->velocity().y, 5 - 9.81f * 0.02f, 1e-4f);
    ASSERT_GT(StepUntilAsleep(body), 0);
    EXPECT_EQ(body->velocity(), Vector3(0.0f));

    body->SetVelocity({0, 3, 0});
    EXPECT_FALSE(body->IsSleeping());

    Rigidbody* still = Prop(Shape::Sphere, {5, 5, 5});
    still->isKinematic = true;
    // At this velocity a normal body would move 0.2 on each axis in ten steps, besides falling. A
    // kinematic one must ignore both velocity and gravity.
    still->SetVelocity({1, 1, 1});
    for (int i = 0; i < 10; ++i) Physics::Simulate(0.02f);
    EXPECT_EQ(still->position(), Vector3(5, 5, 5));
}

TEST(Rigidbody, LandsOnASphereBelow) {
    GameObject* rock = GameObject::Create("rock");
    rock->AddComponent<SphereCollider>()->radius = 1.0f;
    Rigidbody* body = Prop(Shape::Box, {0, 5, 0});
    ASSERT_GT(StepUntilAsleep(body), 0);
    // The sphere's top is at y = 1 and the box adds its half height of 0.5.
    EXPECT_NEAR(body->position().y, 1.5f, 0.011f);
}

TEST(Rigidbody, GravitySettingAndTheWorldStep) {
    // Read before the setting is changed, so it also fails if an earlier test left another gravity
    // behind.
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    Physics::SetGravity({0, -1, 0});
    Rigidbody* body = Prop(Shape::Sphere, {0, 10, 0});
    World::Get().RunFrames(50, 0.02f);  // about fifty fixed steps of 0.02 s
    // One step changes the velocity by 0.02, so the tolerance allows for two fixed steps more or
    // fewer than fifty.
    EXPECT_NEAR(body->velocity().y, -1.0f, 0.05f);
}
