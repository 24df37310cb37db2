/*
 * Hands the sequence straight to StartRoutine, without the guarded first step that
 * GuardedSequenceStart provides.
 */
#include "game/triggers/StartupSequence.h"

#include "engine/scene/Reflect.h"

void StartupSequence::Reflect(eng::TypeBuilder<StartupSequence>& t) {
    t.Base<eng::Behaviour>().Field("sequence", &StartupSequence::sequence);
}

void StartupSequence::Start() { StartRoutine(sequence.DoSequence()); }

ENG_REGISTER_TYPE(StartupSequence);
