#pragma once
// Mirrors the target's local yaw about 315 degrees, keeping its pitch and roll.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}

class ReverseRotationFollower : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ReverseRotationFollower>& t);

    void Update() override;

    eng::Ref<eng::Transform> targetTransform;
};
