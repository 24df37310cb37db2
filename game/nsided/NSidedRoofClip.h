#pragma once
// Cuts a room's roof by two planes that follow the left and right plane
// transforms: "_Plane" from the left one, "_Plane2" from the right one.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}
class MaterialInstantiator;

class NSidedRoofClip : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedRoofClip>& t);

    void LateUpdate() override;

    std::vector<eng::Ref<MaterialInstantiator>> mats;
    eng::Ref<eng::Transform> planeL;
    eng::Ref<eng::Transform> planeR;
    eng::Vector4 _p0{0.0f};
    eng::Vector4 _p1{0.0f};
};
