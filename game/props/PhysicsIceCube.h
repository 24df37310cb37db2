#pragma once
// An ice cube that falls under gravity and, once below the world, comes back
// near its respawn point at rest.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Rigidbody; template <class T> class TypeBuilder; }

class PhysicsIceCube : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PhysicsIceCube>& t);
    float lowerTheshold = -10.0f;
    // Set at start, whatever the scene holds.
    eng::Vector3 respawnPosition{0.0f};
    eng::Ref<eng::Rigidbody> _rigidbody;
    void Start() override;
    void Update() override;
};
