#pragma once
// A trigger volume that ends the snap of a dragger entering it and shifts the
// dragger's object by depthChange along its own axes, away from the camera.
#include "engine/math/Math.h"
#include "engine/physics/ITriggerReceiver.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class DepthTrigger : public eng::Behaviour, public eng::ITriggerReceiver {
public:
    static void Reflect(eng::TypeBuilder<DepthTrigger>& t);

    static inline const eng::Vector3 awayFromCamera{1.0f, -1.0f, 1.0f};
    static eng::Vector3 GetOffset(float depthOffset) { return awayFromCamera * depthOffset; }

    void OnTriggerEnter(eng::Collider& other) override;

    float depthChange = 0.0f;
};
