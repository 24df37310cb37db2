#pragma once
// Sets one world Euler angle of a target from a rotating master's angle:
// offset + 45 + 45 cos(angle / 2), so a full turn of the master swings it by 90.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}
class Rotatable;

class RotateSegment : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RotateSegment>& t);
    enum class axis { X = 0, Y = 1, Z = 2 };
    void LateUpdate() override;

    eng::Ref<Rotatable> master;
    eng::Ref<eng::Transform> target;
    float offset = 0.0f;
    axis rotationAxis = axis::X;
};
