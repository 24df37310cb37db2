#pragma once
// Clips the end room to what is seen through its doorway: two planes through
// the doorway's sides that stand upright and face the main camera.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }
class MaterialInstantiator;

class TwisterEndRoomClip : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TwisterEndRoomClip>& t);

    eng::Ref<eng::Transform> doorway;
    std::vector<eng::Ref<MaterialInstantiator>> mats;
    eng::Vector4 result{0.0f}; // the last plane written

    void LateUpdate() override;

private:
    eng::Vector3 _left{-0.5f, 0.0f, 0.5f};
    eng::Vector3 _right{0.5f, 0.0f, 0.5f};
};
