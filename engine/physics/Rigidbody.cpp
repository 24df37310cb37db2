/*
 * Moves a falling body once per fixed step and stops it on the ground. Forces gather in
 * accumulators until Step turns them into velocity, then velocity into a position change. Before a
 * downward move, GroundDistance casts rays from the undersides of the body's own solid colliders;
 * if ground lies within the move, the body is placed on it and put to sleep. A sleeping body
 * repeats that check over a tiny distance, so it falls again when its support goes.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace eng {

namespace {

// Ground rays start this far above the body's lowest points, so a body that
// rests exactly on (or a hair inside) a surface still finds it.
constexpr float kSkin = 0.01f;
// Floor for the divisor, so a zero or negative mass does not divide by zero or flip the force.
constexpr float kMinMass = 1e-6f;

// Points on the underside of a collider from which to look down.
void BottomPoints(const physics::Shape& s, std::vector<Vector3>& out) {
    if (s.kind == physics::Shape::Kind::Sphere) {
        out.push_back(s.center - Vector3(0.0f, s.radius, 0.0f));
        return;
    }
    // The face whose outward normal points most downward, sampled on a 3 x 3 grid (corners included).
    const auto axes = s.Axes();
    int face = 0;
    float sign = 1.0f;
    // Above any component of a unit axis, so the first candidate is always taken. An unrotated box
    // ends with face 1 and sign -1, its bottom.
    float lowest = 2.0f;
    for (int i = 0; i < 3; ++i)
        for (float sg : {-1.0f, 1.0f})
            if (sg * axes[i].y < lowest) {
                lowest = sg * axes[i].y;
                face = i;
                sign = sg;
            }
    const int j = (face + 1) % 3, k = (face + 2) % 3;
    const Vector3 middle = s.center + axes[face] * (sign * s.halfExtents[face]);
    for (float a : {-1.0f, 0.0f, 1.0f})
        for (float b : {-1.0f, 0.0f, 1.0f})
            out.push_back(middle + axes[j] * (a * s.halfExtents[j]) + axes[k] * (b * s.halfExtents[k]));
}

} // namespace

Rigidbody::Rigidbody() { Physics::Register(this); }

Rigidbody::~Rigidbody() { Physics::Unregister(this); }

void Rigidbody::SetVelocity(Vector3 v) {
    _velocity = v;
    _sleeping = false;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
    // Force is divided by mass in Step, while Impulse uses the mass at the time of this call: 10
    // on a mass of 2 adds 5 to the velocity.
    case ForceMode::Force: _force += force; break;
    case ForceMode::Acceleration: _acceleration += force; break;
    case ForceMode::Impulse: _velocityChange += force / std::max(mass, kMinMass); break;
    case ForceMode::VelocityChange: _velocityChange += force; break;
    }
    _sleeping = false;
}

void Rigidbody::Sleep() {
    _sleeping = true;
    _velocity = Vector3(0.0f);
}

Vector3 Rigidbody::position() const { return transform()->position(); }

// Velocity and sleep state stay as they are; a sleeping body moved into the air falls once Step
// finds no ground below it.
void Rigidbody::MovePosition(Vector3 p) { transform()->SetPosition(p); }

bool Rigidbody::GroundDistance(float maxFall, float& distance) const {
    std::vector<Vector3> points;
    std::vector<Collider*> others;
    Bounds reach;
    bool haveReach = false;
    for (Collider* c : Physics::allColliders()) {
        if (!c->participates() || c->isTrigger) continue;
        if (c->attachedRigidbody() != this) {
            others.push_back(c);
            continue;
        }
        const physics::Shape shape = c->WorldShape();
        BottomPoints(shape, points);
        const Bounds b = physics::ShapeBounds(shape);
        if (haveReach) reach.Encapsulate(b);
        else reach = b;
        haveReach = true;
    }
    // A body without a solid collider of its own finds no ground, so it never lands.
    if (points.empty()) return false;
    // What the rays can reach: the column under the body, down to the longest fall.
    reach.Encapsulate(reach.min() - Vector3(0.0f, maxFall + 2 * kSkin, 0.0f));
    std::vector<Collider*> obstacles;
    // Cheap box test first, since each box collider casts nine rays at every obstacle kept here.
    for (Collider* o : others)
        if (reach.Intersects(o->bounds())) obstacles.push_back(o);
    bool found = false;
    float best = 0.0f;
    for (const Vector3& p : points) {
        const Ray ray{p + Vector3(0.0f, kSkin, 0.0f), Vector3(0.0f, -1.0f, 0.0f)};
        for (Collider* o : obstacles) {
            RaycastHit hit;
            if (!o->Raycast(ray, hit, maxFall + kSkin)) continue;
            // Takes the raised start back out: a hit at 0.01 means 0, resting exactly, and a ray
            // that starts inside gives -0.01.
            const float d = hit.distance - kSkin;
            if (!found || d < best) best = d;
            found = true;
        }
    }
    if (found) distance = best;
    return found;
}

void Rigidbody::Step(float dt) {
    GameObject* go = gameObject();
    if (!go || IsDestroyed() || !go->activeInHierarchy()) return;
    if (isKinematic) {
        // Dropped rather than kept, so they do not all act at once when the body stops being
        // kinematic.
        _force = _acceleration = _velocityChange = Vector3(0.0f);
        return;
    }
    if (_sleeping) {
        // Asleep until woken, or until nothing holds it up any more.
        float ground = 0.0f;
        if (!useGravity || Physics::gravity().y >= 0.0f || GroundDistance(kSkin, ground)) return;
        _sleeping = false;
    }
    const float m = std::max(mass, kMinMass);
    if (useGravity) _velocity += Physics::gravity() * dt;
    // Only force and acceleration scale with dt. Velocity is updated before the move: from rest,
    // 0.02 s of default gravity gives -0.1962, so the body already drops 0.003924 in this step.
    _velocity += (_force / m + _acceleration) * dt + _velocityChange;
    _force = _acceleration = _velocityChange = Vector3(0.0f);

    Vector3 move = _velocity * dt;
    float ground = 0.0f;
    // A move of -0.5 with ground at 0.3 becomes -0.3, and the sideways part is kept. Negative
    // ground lifts the body out of the surface.
    if (move.y < 0.0f && GroundDistance(-move.y, ground) && ground <= -move.y) {
        // Lands: placed on the surface, at rest.
        move.y = -ground;
        transform()->SetPosition(transform()->position() + move);
        Sleep();
        return;
    }
    transform()->SetPosition(transform()->position() + move);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Base<Component>()
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("velocity", &Rigidbody::_velocity);
}

ENG_REGISTER_TYPE(Rigidbody);

} // namespace eng
