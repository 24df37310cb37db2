#pragma once
// Moves with a mouse-panned rig by a multiple of its offset.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class PanController;

class ParallaxObject : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ParallaxObject>& t);
    eng::Vector3 startPosition{0.0f};
    eng::Ref<PanController> panController;
    float offsetMultiplier = 1.0f;
    void Update() override;
};
