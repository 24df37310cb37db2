/*
 * Polls the piece each update until it reports its maximum, then latches and starts the actions.
 */
#include "game/triggers/RotatableAtMaxTrigger.h"

#include "engine/scene/Reflect.h"
#include "game/pieces/Rotatable.h"
#include "game/triggers/GuardedSequenceStart.h"

void RotatableAtMaxTrigger::Reflect(eng::TypeBuilder<RotatableAtMaxTrigger>& t) {
    t.Base<TriggerItem>().Field("rot", &RotatableAtMaxTrigger::rot).Field("actions", &RotatableAtMaxTrigger::actions);
}

void RotatableAtMaxTrigger::Update() {
    if (_triggered) return;
    Rotatable* piece = rot.get();
    if (piece && piece->AtMaximum()) Trigger();
}

void RotatableAtMaxTrigger::Trigger() {
    // Latched before the start, because the sequence's first step can run inside Start; if that
    // step throws, the trigger still counts as fired.
    _triggered = true;
    GuardedSequenceStart::Start(*this, actions, "Trigger ");
}

ENG_REGISTER_TYPE(RotatableAtMaxTrigger);
