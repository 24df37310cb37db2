#pragma once
// Turns a Rotatable by an axis dragger's slide: ratio degrees per unit along
// the dragger's first enabled axis, from where both stood at start.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class AxisDragger;
class Rotatable;

class MovementToRotation : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<MovementToRotation>& t);
    void Start() override;
    void Update() override;

    eng::Ref<AxisDragger> source;
    eng::Ref<Rotatable> target;
    float ratio = 0.0f;
    float _startAngle = 0.0f;
    eng::Vector3 _startPos{0.0f};
};
