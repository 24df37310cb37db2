#pragma once
// Fires once, when its rotating piece reaches its maximum angle (within 0.2 degrees).
#include "engine/core/Ref.h"
#include "game/actions/ActionSequence.h"
#include "game/triggers/TriggerItem.h"

namespace eng { template <class T> class TypeBuilder; }
class Rotatable;

class RotatableAtMaxTrigger : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<RotatableAtMaxTrigger>& t);

    eng::Ref<Rotatable> rot;
    ActionSequence actions;

    bool triggered() const { return _triggered; }

    void Trigger() override;
    void Update() override;

private:
    bool _triggered = false;
};
