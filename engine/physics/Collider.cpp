/*
 * Connects a scene object's shape to the physics queries. Construction and destruction register
 * and unregister the collider, and disabling reports it as stopped. Shape queries ask the derived
 * class for a fresh WorldShape and pass it to the geometry functions.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"

namespace eng {

// The derived part does not exist yet, so registration must not call WorldShape; the same holds in
// the destructor.
Collider::Collider() { Physics::Register(this); }

Collider::~Collider() { Physics::Unregister(this); }

// An override in a derived class must call this, or Physics is not told.
void Collider::OnDisable() { Physics::OnColliderStopped(this); }

Bounds Collider::bounds() const {
    if (!participates()) return Bounds();
    return physics::ShapeBounds(WorldShape());
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Written as a negated comparison so that NaN is rejected too.
    if (!participates() || !(maxDistance >= 0.0f)) return false;
    const float len = glm::length(ray.direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    // With a unit direction, distances and maxDistance are in world units, whatever the length of
    // the caller's direction.
    const Ray unit{ray.origin, ray.direction / len};
    physics::ShapeHit sh;
    if (!physics::RaycastShape(WorldShape(), unit, maxDistance, sh)) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = sh.distance;
    hit.point = unit.GetPoint(sh.distance);
    hit.normal = sh.normal;
    return true;
}

// Does not check participates(), unlike bounds and Raycast.
Vector3 Collider::ClosestPoint(Vector3 p) const { return physics::ClosestPoint(WorldShape(), p); }

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>(true) : nullptr;
}

void Collider::Reflect(TypeBuilder<Collider>& t) { t.Base<Behaviour>().Field("isTrigger", &Collider::isTrigger); }

ENG_REGISTER_TYPE(Collider);

// ---- hits ----

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

} // namespace eng
