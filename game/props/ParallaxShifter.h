#pragma once
// A parallax layer: shifted across the view by how far its parent stands
// from the camera in pan space, scaled by its depth.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class ParallaxShifter : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ParallaxShifter>& t);
    eng::Vector3 initialLocalPosition{0.0f};
    eng::Vector3 initialWorldPosition{0.0f};
    float depth = 0.0f; // thousandths in the scene, units once awake
    float depthX = 0.0f;
    float depthY = 0.0f;
    eng::Vector3 offset{0.0f};
    bool useOffsetX = true;
    bool useOffsetY = true;

    void Awake() override;
    void LateUpdate() override;
};
