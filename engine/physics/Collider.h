#pragma once
// A shape on an object that ray casts, overlap queries and trigger volumes
// see. Only enabled colliders on objects active in the hierarchy take part.
// A collider is a behaviour so that disabling, deactivating or destroying it
// ends its trigger contacts at once.
#include "engine/math/Math.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"

namespace eng {

class Rigidbody;
template <class T> class TypeBuilder;

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    // A trigger reports overlaps to ITriggerReceivers instead of being solid.
    bool isTrigger = false;

    // Enabled, on an active object, not destroyed.
    bool participates() const { return isActiveAndEnabled(); }

    // The world-space box around the collider; empty (zero size at the origin)
    // while the collider does not take part.
    Bounds bounds() const;
    // This collider alone against the ray (its direction need not be unit
    // length). A ray that starts inside hits at distance 0, at its origin,
    // with the normal opposite the ray.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The nearest point of the collider to p (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
    // The rigid body on this object or the nearest parent, or null.
    Rigidbody* attachedRigidbody() const;

    // The collider in world space now.
    virtual physics::Shape WorldShape() const = 0;

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    void OnDisable() override;
};

} // namespace eng
