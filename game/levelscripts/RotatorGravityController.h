#pragma once
// Keeps the provider object active only while its up direction lies within
// 50 degrees of (0, 1, -1).
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { class GameObject; template <class T> class TypeBuilder; }

class RotatorGravityController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RotatorGravityController>& t);
    // The direction every controller measures from.
    static inline const eng::Vector3 diff{0.0f, 1.0f, -1.0f};
    static constexpr float kMaxTilt = 50.0f; // degrees

    eng::Ref<eng::GameObject> gravityProvider;

    void Update() override;
};
