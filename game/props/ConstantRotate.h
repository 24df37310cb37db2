#pragma once
// Spins a prop at a steady rate (degrees per 1/60 s): about its own axes, or
// about its own position around an axis.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }

class ConstantRotate : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ConstantRotate>& t);
    eng::Ref<eng::Transform> target; // its own transform when unset
    eng::Vector3 speed{0.0f};
    bool useRotateAround = false;
    eng::Vector3 axis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;
    void Start() override;
    void LateUpdate() override;
};
