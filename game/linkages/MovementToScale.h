#pragma once
// Scales a target by how far a mover has slid along an axis past a reference.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}

class MovementToScale : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<MovementToScale>& t);
    void Start() override;
    void LateUpdate() override;

    eng::Vector3 movementAxis{0.0f};
    float moverRefPos = 0.0f;
    eng::Ref<eng::Transform> mover;
    eng::Ref<eng::Transform> target;
    float distanceToScale = 0.0f;
    eng::Vector3 _initialScale{1.0f};
};
