/*
 * CheckNow serves both the polling and the action target, and does nothing for an empty list or
 * after the firing.
 */
#pragma once
// Fires once, when every listed proximity trigger is triggered.
#include <vector>

#include "engine/core/Ref.h"
#include "game/actions/ActionSequence.h"
#include "game/triggers/TriggerItem.h"

namespace eng { template <class T> class TypeBuilder; }
class ProximityTrigger;

class MultiTrigger : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<MultiTrigger>& t);

    std::vector<eng::Ref<ProximityTrigger>> triggers;
    ActionSequence actions;
    // When false, the trigger waits for a CheckNow call.
    bool pollForTrigger = true;

    bool triggered() const { return _triggered; }

    // Does not test the flag itself, so a direct call starts the actions again.
    void Trigger() override;
    // ---- action targets ----
    void CheckNow();

    void Update() override;

private:
    bool _triggered = false;
};
