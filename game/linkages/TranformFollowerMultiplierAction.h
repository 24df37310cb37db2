#pragma once
// An action target that sets the multiplier of the TransformFollower beside it.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class TransformFollower;

class TranformFollowerMultiplierAction : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TranformFollowerMultiplierAction>& t);
    void SetMultiplierToTransformFollow();
    void Start() override;

    float _multiplier = 1.0f;
    eng::Ref<TransformFollower> _follower;
};
