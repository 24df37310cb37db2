#pragma once
// A box in the object's local space, oriented and scaled with the transform.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};

    physics::Shape WorldShape() const override;

    static void Reflect(TypeBuilder<BoxCollider>& t);
};

} // namespace eng
