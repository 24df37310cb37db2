/*
 * Forwards both ways of running a sequence to the component that `target` refers to, and does
 * nothing without one.
 */
#include "game/actions/TriggerableActionSequenceProxy.h"

#include "engine/scene/Reflect.h"

void TriggerableActionSequenceProxy::Reflect(eng::TypeBuilder<TriggerableActionSequenceProxy>& t) {
    t.Base<eng::Behaviour>()
        .Field("target", &TriggerableActionSequenceProxy::target)
        .Target("TriggerActions", &TriggerableActionSequenceProxy::TriggerActions)
        .Target("RunSequence", &TriggerableActionSequenceProxy::RunSequence); // waitable
}

void TriggerableActionSequenceProxy::TriggerActions() {
    if (target) target->TriggerActions();
}

eng::Routine TriggerableActionSequenceProxy::RunSequence() {
    // With no target the routine ends in its first step, so a waiting caller goes straight on.
    if (target) co_yield target->RunSequence();
}

ENG_REGISTER_TYPE(TriggerableActionSequenceProxy);
