/*
 * Runs the component's ActionSequence in two ways: detached, as a routine this component owns, or
 * as a routine the caller steps and waits on.
 */
#include "game/actions/TriggerableActionSequence.h"

#include "engine/scene/Reflect.h"
#include "game/actions/RoutineRelay.h"

void TriggerableActionSequence::Reflect(eng::TypeBuilder<TriggerableActionSequence>& t) {
    t.Base<eng::Behaviour>()
        .Field("actions", &TriggerableActionSequence::actions)
        .Target("TriggerActions", &TriggerableActionSequence::TriggerActions)
        .Target("RunSequence", &TriggerableActionSequence::RunSequence); // waitable
}

void TriggerableActionSequence::TriggerActions() { StartRoutine(actions.DoSequence()); }

eng::Routine TriggerableActionSequence::RunSequence() {
    // The run lives inside this routine, so a caller that drops the routine ends it.
    eng::Routine sequence = actions.DoSequence();
    while (sequence.Step()) GAME_RELAY_YIELD(sequence);
}

ENG_REGISTER_TYPE(TriggerableActionSequence);
