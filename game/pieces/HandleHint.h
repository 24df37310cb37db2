#pragma once
// Stretches a hint object to full height while its handle is held, and
// back to flat after release (0.2 s either way).
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class RotatorHandle;

class HandleHint : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<HandleHint>& t);

    eng::Ref<RotatorHandle> handle;
    eng::Vector3 initialSize{1.0f};

    float amount() const { return _amount; }

    void Awake() override;
    void Update() override;

private:
    float _amount = 0.0f;
};
