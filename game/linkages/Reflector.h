#pragma once
// Places a slave as the mirror image of a master in the reflector's local
// space (depth flipped, at least 1 behind the mirror), clamped to a box
// marked by two points.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}

class Reflector : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Reflector>& t);
    void Start() override;
    void LateUpdate() override;

    eng::Ref<eng::Transform> master;
    eng::Ref<eng::Transform> slave;
    eng::Ref<eng::Transform> clampYMinPoint;
    eng::Ref<eng::Transform> clampYMaxPoint;
    eng::Vector3 clampMin{-10000.0f, -10000.0f, 1.0f};
    eng::Vector3 clampMax{10000.0f, 10000.0f, 10000.0f};
};
