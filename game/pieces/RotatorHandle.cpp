/*
 * Turns finger positions on the screen into angles for the target piece. StartDrag fixes a grab
 * point in the world and the angle that belongs to it, Drag only stores the latest finger
 * position, and RotatorUpdate does the turning once per frame. A handle near the axis is dragged
 * as a lever and one away from it as a pole; each finds a drag point and passes it to TurnTo,
 * which measures the sweep since the grab. ApplyIntendedAngle then applies limits and top speed
 * before the piece is written. A piece that refuses rotation cancels the drag and closes the
 * handles.
 */
#include "game/pieces/RotatorHandle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioEvents.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/RenderDebug.h"
#include "game/pieces/Rotatable.h"
#include "game/touch/TouchableProxyAccessor.h"

namespace {

// Where the ray meets the plane, when it is not parallel to it.
bool RayPlane(const eng::Ray& ray, eng::Vector3 planePoint, eng::Vector3 normal, float& distance) {
    float denom = glm::dot(normal, ray.direction);
    // A nearly parallel ray would meet the plane at a huge, unstable distance. The distance can
    // also be negative, for a plane behind the ray's origin, so callers test its sign.
    if (std::fabs(denom) < 1e-6f) return false;
    distance = glm::dot(planePoint - ray.origin, normal) / denom;
    return true;
}

bool TouchRay(eng::Vector3 screen, eng::Ray& ray) {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return false;
    ray = camera->ScreenPointToRay(screen);
    // The push and sphere computations treat lengths along the ray as world units and need a unit
    // direction.
    ray.direction = eng::math::Normalized(ray.direction);
    return true;
}

} // namespace

void RotatorHandle::Reflect(eng::TypeBuilder<RotatorHandle>& t) {
    t.Base<Rotator>().Field("_abortDragRadius", &RotatorHandle::_abortDragRadius);
}

bool RotatorHandle::showTouchIndicator() const { return canShowTouchIndicator && _dragging && _handlesActive; }

eng::Vector3 RotatorHandle::GetTouchIndicatorPosition(GameTouch&) {
    // The indicator sits on the grab point as the handle turns.
    return transform()->TransformPoint(_localInitialDragPos);
}

eng::Vector3 RotatorHandle::Pivot() const { return target->transform()->position(); }

// Turning the piece about this axis leaves the axis where it is, so it stays steady during the
// drag. Like Pivot, this needs a target, which callers check first.
eng::Vector3 RotatorHandle::AxisWorld() const {
    return eng::math::Normalized(target->transform()->rotation() * target->axis);
}

void RotatorHandle::StartDrag(eng::Vector3 position) {
    Rotatable* piece = target.get();
    // The refusals come before the base call, so a refused touch does not begin a drag.
    if (!piece || !piece->AllowRotation()) return;
    eng::Ray ray;
    if (!TouchRay(position, ray)) return;

    Rotator::StartDrag(position);
    _currDragPos = position;

    eng::Vector3 pivot = Pivot();
    eng::Vector3 axisW = AxisWorld();
    eng::Vector3 offset = transform()->position() - pivot;
    eng::Vector3 c = glm::cross(axisW, offset);
    // The length of c is the handle's distance from the axis, so the limit is about 0.32 units.
    // The result selects lever or pole for the whole drag.
    _isOnAxis = glm::dot(c, c) < 0.1f;

    if (_isOnAxis) {
        _abortDragRadius = 0.4f;
    } else {
        // A quarter of the distance to the pivot, kept between 0.4 and 2: a distance of 4 gives 1,
        // a distance of 1 gives 0.4.
        float r = 0.25f * glm::length(offset);
        _abortDragRadius = r < 0.4f ? 0.4f : std::min(r, 2.0f);
    }

    eng::Vector3 normal;
    eng::Vector3 grab;
    // c is the unnormalised normal of the plane through the axis and the handle. A ray running
    // almost within that plane has no usable hit there, so the turning plane through the grab
    // point serves instead.
    if (!_isOnAxis && std::fabs(glm::dot(c, ray.direction)) >= 0.01f) {
        // The plane holding the axis and the pole.
        normal = eng::math::Normalized(c);
        grab = pivot;
    } else {
        normal = axisW;
        grab = FindGrabPoint(ray, pivot);
    }

    eng::Camera* camera = eng::Camera::main();
    // The camera is not tested again because TouchRay has already found one.
    eng::Vector3 up = camera->transform()->up();
    // An axis along the camera's up direction means that the turning plane is seen edge-on, where
    // a ray hit is unreliable; the grab point is then used as it is, without a push.
    bool axisAlongUp = glm::length(axisW) == 0.0f || glm::length(up) == 0.0f || eng::math::Angle(axisW, up) <= 5.0f;
    if (axisAlongUp) {
        _initialDragPos = grab;
        _localInitialDragPos = transform()->InverseTransformPoint(grab);
        _initialAngle = piece->currentAngle();
    } else {
        float distance = 0.0f;
        if (RayPlane(ray, grab, normal, distance) && distance > 0.0f) {
            _initialDragPos = ray.GetPoint(distance);
            _localInitialDragPos = transform()->InverseTransformPoint(_initialDragPos);
        }
        // This is the angle that belongs to the grab point. The push moves the piece a little as
        // soon as it is touched, at most 5 degrees.
        _initialAngle = piece->currentAngle() + CalcInitialPushAngle(ray, grab, normal);
    }
    // No choice yet, so the first pole frame takes its circle point unblended.
    _lastIntersectChoice = -1;
}

// Finds a point on the handle for the grab and falls back to the pivot when there is no collider
// or no hit. The object's own collider is preferred and cached, then the first proxy's.
eng::Vector3 RotatorHandle::FindGrabPoint(const eng::Ray& ray, eng::Vector3 pivot) {
    TouchableProxyAccessor* proxies = ProxyAccessor();
    bool hasProxies = proxies && proxies->GetNumProxies() > 0;
    if (!_collider) {
        _collider = gameObject()->GetComponent<eng::Collider>();
        if (!_collider && hasProxies) _collider = proxies->GetColliderOfTouchableProxyAtIndex(0);
    }
    eng::Collider* collider = _collider.get();
    if (!collider) return pivot;
    // A sphere is grabbed at its centre wherever the ray passes, so the grab point does not depend
    // on where it was touched.
    if (auto* sphere = dynamic_cast<eng::SphereCollider*>(collider)) return transform()->TransformPoint(sphere->center);
    eng::RaycastHit hit;
    if (!hasProxies) return collider->Raycast(ray, hit, std::numeric_limits<float>::infinity()) ? hit.point : pivot;
    for (int i = 0; i < proxies->GetNumProxies(); ++i) {
        eng::Collider* proxyCollider = proxies->GetColliderOfTouchableProxyAtIndex(i);
        if (!proxyCollider) continue;
        // The proxy tried last stays cached and is the one given the sphere test at the next grab.
        _collider = proxyCollider;
        if (proxyCollider->Raycast(ray, hit, std::numeric_limits<float>::infinity())) return hit.point;
    }
    return pivot;
}

float RotatorHandle::CalcInitialPushAngle(const eng::Ray& ray, eng::Vector3 planePoint, eng::Vector3 planeNormal) const {
    float distance = 0.0f;
    if (!RayPlane(ray, planePoint, planeNormal, distance) || distance <= 0.0f) return 0.0f;
    eng::Vector3 pivot = Pivot();
    eng::Vector3 hitPoint = ray.GetPoint(distance);
    // A glancing ray pushes farther than a square one.
    float k = std::fabs(glm::dot(planeNormal, ray.direction));
    // A square ray has k = 1 and pushes nothing; k = 0.9 pushes 0.1 units along the ray. Seen from
    // a pivot 2 units away and at right angles, that is about 3 degrees.
    eng::Vector3 pushed = hitPoint + ray.direction * (1.0f - k);
    float a = std::min(eng::math::Angle(hitPoint - pivot, pushed - pivot), 5.0f);
    // The sign is positive when the push goes round the axis in the direction of growing angles.
    return glm::dot(AxisWorld(), glm::cross(hitPoint - pivot, pushed - hitPoint)) >= 0.0f ? a : -a;
}

// The foot of the perpendicular from the grab point to the axis, which is the centre of the circle
// the grab point travels on. Pivot at the origin, axis y and grab (3, 2, 0) give (0, 2, 0).
eng::Vector3 RotatorHandle::GetAxisPointWS() const {
    eng::Vector3 pivot = Pivot();
    eng::Vector3 axisW = AxisWorld();
    return pivot + axisW * glm::dot(axisW, _initialDragPos - pivot);
}

// Works on the whole line, so a point behind the ray's origin counts as well; DragPole relies on
// this because its ray starts inside the circle. The direction must have unit length.
int RotatorHandle::GetRaySphereIntersections(eng::Vector3 circleOrigin, float radius, const eng::Ray& ray,
                                             eng::Vector3& intersectionNear, eng::Vector3& intersectionFar) {
    eng::Vector3 toOrigin = ray.origin - circleOrigin;
    // The offset from the centre to the nearest point of the line, so g is the line's distance
    // from the centre.
    eng::Vector3 q = toOrigin - ray.direction * glm::dot(toOrigin, ray.direction);
    float g = glm::length(q);
    if (radius <= g) {
        // On a miss both outputs become the sphere's point nearest the line, so callers can use
        // them without looking at the count.
        intersectionNear = intersectionFar = g < 0.00001f ? circleOrigin : circleOrigin + q / g * radius;
        return g == radius ? 1 : 0;
    }
    // Half the chord: radius 5 and distance 3 give 4 to either side.
    float h = std::sqrt(radius * radius - g * g);
    intersectionFar = circleOrigin + q + ray.direction * h;
    intersectionNear = circleOrigin + q - ray.direction * h;
    return 2;
}

void RotatorHandle::Drag(eng::Vector3 position, eng::Vector3) {
    if (_dragging) _currDragPos = position;
}

void RotatorHandle::CancelDrag() {
    // The piece settles without fling.
    if (Rotatable* piece = target.get()) piece->CancelDrag();
    Snap();
}

void RotatorHandle::RotatorUpdate() {
    Rotator::RotatorUpdate();
    if (Rotatable* piece = target.get()) {
        // _handlesActive remembers the last state, so animation and sound run only when permission
        // changes and not on every frame.
        if (!piece->AllowRotation()) {
            if (_dragging) CancelDrag();
            if (_handlesActive) {
                _handlesActive = false;
                PlayAnimationInChildren("Close");
                if (eng::AudioEvents::HasAudioManager()) eng::AudioEvents::Post("World/Movers/Global/Rotor_HandleGrow");
            }
        } else if (!_handlesActive) {
            _handlesActive = true;
            PlayAnimationInChildren("Open");
            if (eng::AudioEvents::HasAudioManager()) eng::AudioEvents::Post("World/Movers/Global/Rotor_HandleShrink");
        }
    }
    if (!_dragging) {
        GlowDecrease();
        return;
    }
    if (_isOnAxis)
        DragLever(_currDragPos);
    else
        DragPole(_currDragPos);
    GlowFull();
}

bool RotatorHandle::BeginDragFrame(eng::Vector3 position, DragFrame& f) const {
    if (!target || !TouchRay(position, f.ray)) return false;
    f.axisW = AxisWorld();
    f.axisPoint = GetAxisPointWS();
    f.r0 = _initialDragPos - f.axisPoint;
    // The direction in which the grab point moves as the angle grows; TurnTo reads the sign of the
    // sweep from it.
    f.t0 = eng::math::Normalized(glm::cross(f.axisW, f.r0));
    return true;
}

void RotatorHandle::TurnTo(eng::Vector3 dragPoint, const DragFrame& f) {
    eng::Vector3 fromAxis = dragPoint - f.axisPoint;
    float swept = eng::math::Angle(f.r0, fromAxis);
    if (glm::dot(f.t0, fromAxis) < 0.0f) swept = -swept;
    float current = target->currentAngle();
    // The sweep only covers -180 to 180, so the request is taken as the shortest turn from the
    // current angle. Initial 0, current 175 and a sweep of -170 give 175 + 15 = 190, and the piece
    // carries on past the half turn.
    ApplyIntendedAngle(current + eng::math::DeltaAngle(current, swept + _initialAngle));
}

void RotatorHandle::DragLever(eng::Vector3 position) {
    DragFrame f;
    if (!BeginDragFrame(position, f)) return;

    // Stays in use when the ray misses the turning plane; the sweep is then 0 and the initial
    // angle is asked for.
    eng::Vector3 dragPoint = _initialDragPos;
    if (std::fabs(eng::math::Angle(f.axisW, f.ray.direction) - 90.0f) <= 5.0f) {
        // The turning plane is seen almost edge-on: follow a sphere round the grab instead.
        eng::Vector3 far;
        // The near point is the side facing the camera. If the ray passes outside the sphere, its
        // closest surface point still gives a direction to follow.
        GetRaySphereIntersections(f.axisPoint, glm::length(f.axisPoint - _initialDragPos) + 0.1f, f.ray, dragPoint, far);
    } else {
        float distance = 0.0f;
        if (RayPlane(f.ray, _initialDragPos, f.axisW, distance) && distance > 0.0f) dragPoint = f.ray.GetPoint(distance);
    }
    RenderDebug::DrawLine(f.axisPoint, _initialDragPos, eng::Color(1.0f, 1.0f, 0.0f), 0.0f);
    RenderDebug::DrawLine(f.axisPoint, dragPoint, eng::Color(0.0f, 1.0f, 0.0f), 0.0f);
    TurnTo(dragPoint, f);
}

void RotatorHandle::DragPole(eng::Vector3 position) {
    DragFrame f;
    if (!BeginDragFrame(position, f)) return;

    float distance = 0.0f;
    // Without a hit in front of the camera this frame leaves the angle alone, and the drag goes
    // on.
    if (!RayPlane(f.ray, _initialDragPos, f.axisW, distance) || distance <= 0.0f) return;
    eng::Vector3 planePoint = f.ray.GetPoint(distance);
    float dist = glm::length(planePoint - f.axisPoint);
    if (dist < _abortDragRadius) {
        // Too close to the axis to tell a direction: the drag ends as a release.
        Snap();
        return;
    }
    eng::Vector3 hdir = eng::math::Normalized(planePoint - f.axisPoint);
    // The view direction flattened into the turning plane: the double cross product removes its
    // part along the axis.
    eng::Vector3 inPlane = eng::math::Normalized(glm::cross(glm::cross(f.axisW, f.ray.direction), f.axisW));

    eng::Vector3 nearPoint, farPoint;
    // The larger of the two radii keeps the plane point inside or on the circle, so the line
    // through it meets the circle in front of and behind it.
    GetRaySphereIntersections(f.axisPoint, std::max(dist, glm::length(f.r0)), eng::Ray{planePoint, inPlane}, nearPoint,
                              farPoint);
    eng::Vector3 nn = eng::math::Normalized(nearPoint - f.axisPoint);
    eng::Vector3 fn = eng::math::Normalized(farPoint - f.axisPoint);
    float y1 = eng::math::Clamp(glm::dot(hdir, nn), -1.0f, 1.0f);
    float y2 = eng::math::Clamp(glm::dot(hdir, fn), -1.0f, 1.0f);
    // Takes the circle point whose direction from the axis is closer to that of the plane point; a
    // tie goes to the far one.
    int choice = y1 > y2 ? 1 : 2;
    eng::Vector3 chosen = choice == 1 ? nearPoint : farPoint;

    eng::Vector3 dragPoint = chosen;
    if (_lastIntersectChoice >= 0) {
        float spread = eng::math::Angle(nn, fn);
        if (spread > 0.0f) {
            // The nearer the plane point lies to the chosen direction, the more
            // the drag point sits on the circle.
            float w = eng::math::Clamp01(2.0f * glm::degrees(std::acos(std::max(y1, y2))) / spread);
            // With a spread of 120 degrees, 15 from the chosen direction gives w = 0.25, and 60,
            // halfway, gives w = 1. There the drag point is the plane point itself whichever side
            // is chosen, so changing sides causes no jump.
            dragPoint = planePoint * w + chosen * (1.0f - w);
        }
    }
    _lastIntersectChoice = choice;
    TurnTo(dragPoint, f);
}

void RotatorHandle::ApplyIntendedAngle(float angle) {
    Rotatable* piece = target.get();
    if (!piece) return;
    if (piece->limitRotation) {
        float lo = piece->minRotation;
        float hi = piece->maxRotation;
        if (piece->softConstraint) {
            // soft * d / (d + soft) beyond the limit: the band's edge is approached, never reached.
            float soft = piece->softConstraintAmount;
            // With a band of 20, going 20 too far shows as 10 and 60 too far as 15. Both sides use
            // the same curve in different form, and a width of 0 stops at the limit.
            if (angle < lo) {
                float d = lo - angle;
                angle = lo - soft * (1.0f - 1.0f / (d / soft + 1.0f));
            }
            if (angle > hi) {
                float d = angle - hi;
                angle = hi + soft * (1.0f - soft / (d + soft));
            }
        } else {
            angle = eng::math::Clamp(angle, lo, hi);
        }
    }
    // At 1080 degrees per second a frame of 1/60 s allows 18 degrees. The rest is made up in later
    // frames, since TurnTo asks for the full angle again. Zero or less switches the cap off.
    if (piece->maxRotationSpeed > 0.0f) {
        float current = piece->currentAngle();
        float delta = eng::math::DeltaAngle(current, angle);
        float step = piece->maxRotationSpeed * eng::Time::deltaTime();
        if (std::fabs(delta) > step) angle = current + (delta < 0.0f ? -step : step);
    }
    piece->SetCurrentAngle(angle);
}

void RotatorHandle::PlayAnimationInChildren(std::string_view animationName) {
    for (eng::Animation* animation : gameObject()->GetComponentsInChildren<eng::Animation>()) {
        // Children without this clip are passed over. The others are stopped and rewound first, so
        // a clip that is still playing starts again from its beginning.
        if (!animation->GetState(animationName)) continue;
        animation->Stop(animationName);
        animation->GetState(animationName)->SetTime(0.0f);
        animation->Play(animationName);
    }
}

ENG_REGISTER_TYPE(RotatorHandle);
