/*
 * Registers DebugActionSequence as a behaviour and exposes two of its methods as targets under
 * their own names.
 */
#include "game/actions/DebugActionSequence.h"

#include "engine/scene/Reflect.h"

void DebugActionSequence::Reflect(eng::TypeBuilder<DebugActionSequence>& t) {
    t.Base<eng::Behaviour>()
        .Target("BreakHere", &DebugActionSequence::BreakHere)
        .Target("DebugLog", &DebugActionSequence::DebugLog);
}

ENG_REGISTER_TYPE(DebugActionSequence);
