#pragma once
// Fires its actions once, when every listed lamp is lit.
#include <vector>

#include "engine/core/Ref.h"
#include "game/actions/ActionSequence.h"
#include "game/triggers/TriggerItem.h"

class Lamp;

class MultiLampTrigger : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<MultiLampTrigger>& t);

    std::vector<eng::Ref<Lamp>> lamps;
    bool pollForTrigger = false;
    bool _triggered = false;
    ActionSequence actions;

    void CheckNow();
    void DoTrigger();
    void Trigger() override;

    void Update() override;
};
