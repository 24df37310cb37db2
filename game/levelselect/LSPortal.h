#pragma once
// An object of the level-select scenes shown only while a rotator is turned
// near one angle; otherwise it is parked out of sight.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class Rotatable;

class LSPortal : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LSPortal>& t);

    eng::Ref<Rotatable> sourceRotator;
    float visibleAngle = 0.0f; // degrees
    float visibleRange = 90.0f;
    eng::Vector3 inactivePosition{0.0f, 200.0f, 0.0f};

    void Update() override;
};
