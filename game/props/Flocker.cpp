/*
 * Steers a bird after its leader and rebuilds its whole pose each frame. Start fixes the flock's
 * sideways axis and the bird's place along it; Update then works in the plane across that axis:
 * speed from the distance, heading from the direction, position from both, and last the rotation
 * with its roll. A bird without a leader is left untouched by Update.
 */
#include "game/props/Flocker.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_set>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/core/D.h"

namespace math = eng::math;
using eng::Vector3;

void Flocker::Reflect(eng::TypeBuilder<Flocker>& t) {
    t.Base<eng::Behaviour>()
        .Field("leader", &Flocker::leader)
        .Field("followDist", &Flocker::followDist)
        .Field("acceleration", &Flocker::acceleration)
        .Field("maxSpeed", &Flocker::maxSpeed)
        .Field("maxTurnRate", &Flocker::maxTurnRate)
        .Field("maxRollRate", &Flocker::maxRollRate)
        .Field("sidewaysMovementPeriod", &Flocker::sidewaysMovementPeriod)
        .Field("sidewaysMovementAmplitude", &Flocker::sidewaysMovementAmplitude);
}

Vector3 Flocker::GetRight() const {
    const Flocker* bird = this;
    // The set of visited birds ends the walk when the links form a loop, which would otherwise
    // never finish.
    std::unordered_set<const Flocker*> seen{bird};
    while (const Flocker* next = bird->leader.get()) {
        if (!seen.insert(next).second) {
            D::Error("Flocker", gameObject()->name(), ": its leaders run in a circle; the flock has no head", gameObject());
            break;
        }
        bird = next;
    }
    return bird->transform()->right();
}

void Flocker::Start() {
    _heading = transform()->forward();
    _right = GetRight();
    _speed = 0.0f;
    _roll = 0.0f;
    _gotInitialRoll = false;
    _startPos = transform()->position();
    _flightTime = 0.0f;
    // Up to a fifth either way, so birds with the same setting drift out of step: 4 seconds
    // becomes 3.2 to 4.8.
    sidewaysMovementPeriod *= eng::Random::Range(0.8f, 1.2f);
}

void Flocker::Update() {
    const Flocker* lead = leader.get();
    if (!lead) return;
    const float dt = eng::Time::deltaTime();
    eng::Transform* t = transform();

    const Vector3 v = math::ProjectOnPlane(lead->transform()->position() - t->position(), _right);
    const float dist = math::Magnitude(v);
    const Vector3 dir = dist > 1e-5f ? v / dist : Vector3(0.0f);
    // Full thrust or braking applies from 2 units off followDist and fades to nothing at it: with
    // followDist 5 and a distance of 6 the factor is 0.5. Speed never goes below 0, so a bird too
    // close stops and does not back away.
    _speed = math::Clamp(_speed + dt * acceleration * math::Clamp((dist - followDist) * 0.5f, -1.0f, 1.0f), 0.0f,
                         maxSpeed);
    // A leader straight across has no direction to turn to: the heading holds.
    _heading = math::Normalized(math::RotateTowards(_heading, dir, maxTurnRate * dt));

    _flightTime += dt;
    const float s = std::sin(2.0f * std::numbers::pi_v<float> * _flightTime / sidewaysMovementPeriod);
    Vector3 p = t->position() + _heading * _speed * dt;
    // The sideways part is removed and set afresh from the start point, so the sway does not add
    // up: a bird starting at 3 with amplitude 0.5 stays between 2.5 and 3.5.
    if (math::SqrMagnitude(_right) >= std::numeric_limits<float>::min()) p -= math::Project(p, _right);
    p += _right * (math::Dot(_startPos, _right) + sidewaysMovementAmplitude * s);
    t->SetPosition(p);

    // Measured once, before the first SetRotation below replaces the rotation the bird was placed
    // with.
    if (!_gotInitialRoll) {
        _gotInitialRoll = true;
        const Vector3 own = t->right();
        const bool degenerate = math::SqrMagnitude(own) < 1e-10f || math::SqrMagnitude(_right) < 1e-10f;
        _roll = degenerate ? 0.0f : -math::Angle(own, _right);
    }
    const Vector3 up = math::Rotate(math::AngleAxis(_roll, _heading), math::Cross(_heading, _right));
    t->SetRotation(math::LookRotation(_heading, up));

    const Vector3 w = math::Normalized(math::ProjectOnPlane(math::Up(), t->forward()));
    const float c = math::Angle(w, t->up());
    // The initial roll is zero or negative, so adding the angle still left brings it up toward
    // level. At 720 degrees a second and 1/60 s, a roll of -90 becomes -78.
    _roll += std::min(c, maxRollRate * dt);
}

ENG_REGISTER_TYPE(Flocker);
