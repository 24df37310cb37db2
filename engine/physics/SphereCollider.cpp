/*
 * Builds a sphere collider's world shape from its object's transform and registers its fields for
 * reflection.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflect.h"

namespace eng {

physics::Shape SphereCollider::WorldShape() const {
    const Transform* t = transform();
    const Vector3 s = glm::abs(t->lossyScale());
    // The largest scale axis wins: radius 0.5 at scale (1, -3, 2) gives 1.5.
    return physics::Shape::Sphere(t->TransformPoint(center), std::fabs(radius) * std::max({s.x, s.y, s.z}));
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

ENG_REGISTER_TYPE(SphereCollider);

} // namespace eng
