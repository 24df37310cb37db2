/*
 * Steers one fish by blending a circling turn, a push from the pond's walls and a push from nearby
 * fish into a flat heading, then moves and turns the fish along it. Start finds the pond whose
 * wall and fish lists the terms read; without a pond Update does nothing. Fish see one another
 * through _heading and _lastPos, while WallPush also changes circleClockwise, which CircleTerm
 * reads.
 */
#include "game/fish/FishController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/core/D.h"
#include "game/fish/FishPond.h"
#include "game/fish/FishPondWall.h"

using eng::Vector3;

namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

} // namespace

void FishController::Reflect(eng::TypeBuilder<FishController>& t) {
    t.Base<eng::Behaviour>()
        .Field("_speed", &FishController::_speed)
        .Field("_circlingRate", &FishController::_circlingRate)
        .Field("circleClockwise", &FishController::circleClockwise)
        .Field("wallAvoidDist", &FishController::wallAvoidDist)
        .Field("fishAvoidDist", &FishController::fishAvoidDist)
        .Field("circleWeighting", &FishController::circleWeighting)
        .Field("avoidWallWeighting", &FishController::avoidWallWeighting)
        .Field("avoidFishWeighting", &FishController::avoidFishWeighting);
}

void FishController::Start() {
    // The climb starts at the parent and stops at the nearest ancestor that carries a FishPond.
    for (eng::Transform* t = transform()->parent(); t && !_pond.get(); t = t->parent())
        _pond = t->gameObject()->GetComponent<FishPond>();
    if (!_pond.get()) D::Error("FishController has no FishPond above it; the fish stays still", gameObject());
    _heading = transform()->forward();
    _speed *= eng::Random::Range(0.9f, 1.1f);
    _lastPos = transform()->position();
}

Vector3 FishController::CircleTerm(float dt) const {
    const Vector3 axis = circleClockwise ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(0.0f, -1.0f, 0.0f);
    // At 10 degrees per second and a 0.02 second frame the heading turns by 0.2 degrees. Flipping
    // the axis reverses the turn.
    return eng::math::AngleAxis(_circlingRate * dt, axis) * _heading;
}

// Returns the wall's normal scaled by a strength, or zero as soon as one test rules the wall out.
// The circling direction changes only when every test has passed.
Vector3 FishController::WallPush(const FishPondWall& wall) {
    const FishPondWall::Plane& plane = wall.plane();
    const Vector3 n = plane.normal;
    const Vector3 position = transform()->position();
    const Vector3 forward = transform()->forward();
    const Vector3 ray = eng::math::Normalized(forward);
    const float dist = plane.SignedDistance(position);
    if (dist <= 0.0f) return Vector3(0.0f); // behind the wall
    const float k = glm::dot(n, ray);
    // Swimming straight at the wall (k = -1) gives 1.0, an approach with k = -0.5 gives 0.55, and
    // a nearly parallel one gives little more than 0.1.
    const float factor = k <= 0.0f ? std::min(-k, 1.0f) * 0.9f + 0.1f : 0.1f;
    // The early return above keeps dist positive, so the division holds. With wallAvoidDist 2 and
    // factor 1, a distance of 1 gives 1, 0.5 gives 3, and 2 or more gives no push.
    float s = (wallAvoidDist / dist - 1.0f) * factor;
    if (s <= 0.0f) return Vector3(0.0f); // far enough away
    // The forward ray must meet the wall ahead of the fish (a ray within
    // rounding of parallel meets it nowhere useful).
    if (std::fabs(k) < 1e-6f) return Vector3(0.0f);
    const float t = -dist / k;
    // As dist is positive, t is positive only for a negative k, so a fish swimming away from the
    // wall is not pushed.
    if (t <= 0.0f) return Vector3(0.0f);
    const eng::Transform* w = wall.transform();
    // hx is where the forward ray meets the wall, and fx is the point of the wall's plane nearest
    // the fish, both along the wall's local x.
    const float hx = w->InverseTransformPoint(position + ray * t).x;
    const float fx = w->InverseTransformPoint(position - n * dist).x;
    const float halfWidth = wall.size.x / 2.0f;
    if (std::fabs(fx) > halfWidth + 1.0f) return Vector3(0.0f); // beside the wall
    if (wall.hasConvexCorners) {
        // For a wall of width 1 the push is whole up to |hx| = 0.7, half at 0.8 and gone from 0.9
        // on.
        const float m = (std::fabs(hx) - (halfWidth + 0.2f)) / 0.2f;
        if (m >= 0.0f) s *= 1.0f - std::min(m, 1.0f);
    }
    // Circle the way that follows the wall.
    circleClockwise = glm::dot(Vector3(0.0f, 1.0f, 0.0f), glm::cross(n, forward)) < 0.0f;
    return n * s;
}

Vector3 FishController::WallTerm() {
    Vector3 sum(0.0f);
    if (FishPond* pond = _pond.get())
        for (const auto& w : pond->walls())
            if (const FishPondWall* wall = w.get()) sum += WallPush(*wall);
    return sum;
}

Vector3 FishController::FishTerm() const {
    Vector3 sum(0.0f);
    const FishPond* pond = _pond.get();
    if (!pond) return sum;
    for (const auto& f : pond->fish()) {
        const FishController* other = f.get();
        if (!other || other == this) continue;
        if (glm::dot(other->_lastPos - _lastPos, _heading) < 0.0f) continue; // behind this one
        const Vector3 c = Flat(other->_lastPos + other->_heading * 0.5f - _lastPos);
        // The weight falls from 1 at no distance to 0 at fishAvoidDist. With 0.5, a point 0.25
        // away weighs 0.5 and pushes by 0.125. A zero fishAvoidDist turns the term off instead of
        // dividing by zero.
        const float w = fishAvoidDist > 0.0f ? eng::math::Clamp01(1.0f - glm::length(c) / fishAvoidDist) : 0.0f;
        sum -= c * w;
    }
    return sum;
}

void FishController::Update() {
    FishPond* pond = _pond.get();
    if (!pond || !pond->gameObject()->activeSelf()) return;
    const float dt = eng::Time::deltaTime();
    // With the default weights, a head-on push at distance 0.5 adds 3 * 0.01 = 0.03 against a
    // circling term of length 0.5, so fish bend away gradually.
    const Vector3 v = CircleTerm(dt) * circleWeighting + WallTerm() * avoidWallWeighting + FishTerm() * avoidFishWeighting;
    // Dropping y before normalizing keeps the fish at its height even if a wall is tilted.
    _heading = eng::math::Normalized(Flat(v));
    transform()->SetPosition(transform()->position() + _heading * _speed * dt);
    // Yaw in degrees from the z axis: heading (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
    transform()->SetRotation(eng::math::AngleAxis(std::atan2(_heading.x, _heading.z) * 57.29578f, Vector3(0.0f, 1.0f, 0.0f)));
    _lastPos = transform()->position();
}

ENG_REGISTER_TYPE(FishController);
