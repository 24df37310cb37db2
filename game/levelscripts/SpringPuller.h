#pragma once
// Sends a piece back waitTime seconds after a slider was let go inside this
// object's collider; taking the slider out first restarts the wait, and
// holding it inside does not start it.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Collider; template <class T> class TypeBuilder; }
class AutoMover;
class AxisDragger;

class SpringPuller : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SpringPuller>& t);

    eng::Ref<AxisDragger> dragger;
    eng::Ref<AutoMover> mover;
    float waitTime = 2.0f; // seconds

    bool triggered() const { return _triggered; }

    void Start() override;
    void LateUpdate() override;

private:
    bool _triggered = false;
    float _triggerStartTime = 0.0f;
    eng::Ref<eng::Collider> _collider;
};
