/*
 * Builds a world-space oriented box from the local centre and size on each call, and lists both
 * fields for reflection.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Reflect.h"

namespace eng {

physics::Shape BoxCollider::WorldShape() const {
    const Transform* t = transform();
    // The absolute value keeps half sizes positive under mirroring scales: size 1 at scale -2
    // gives 1.
    return physics::Shape::Box(t->TransformPoint(center), t->rotation(), glm::abs(t->lossyScale() * size) * 0.5f);
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

ENG_REGISTER_TYPE(BoxCollider);

} // namespace eng
