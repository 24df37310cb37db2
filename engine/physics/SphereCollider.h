#pragma once
// A sphere in the object's local space. Its radius scales with the largest
// absolute scale axis of the transform, so it stays round.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;

    physics::Shape WorldShape() const override;

    static void Reflect(TypeBuilder<SphereCollider>& t);
};

} // namespace eng
