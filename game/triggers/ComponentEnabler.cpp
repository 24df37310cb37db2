/*
 * Polls the listed triggers every update and writes the combined answer straight into the target's
 * enabled state, so a value set elsewhere lasts only until the next update.
 */
#include "game/triggers/ComponentEnabler.h"

#include "engine/scene/Reflect.h"
#include "game/triggers/ObjectProximityTrigger.h"

void ComponentEnabler::Reflect(eng::TypeBuilder<ComponentEnabler>& t) {
    t.Base<eng::Behaviour>()
        .Field("target", &ComponentEnabler::target)
        .Field("someTriggered", &ComponentEnabler::someTriggered);
}

void ComponentEnabler::Update() {
    eng::Behaviour* behaviour = target.get();
    if (!behaviour) return;
    bool any = false;
    // An empty reference counts as not triggered.
    for (const eng::Ref<ObjectProximityTrigger>& listed : someTriggered) any = any || (listed && listed->isTriggered());
    behaviour->SetEnabled(any);
}

ENG_REGISTER_TYPE(ComponentEnabler);
