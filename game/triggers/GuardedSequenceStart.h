#pragma once
// Starts an action sequence as a routine of a component, catching what its
// first step throws: the failure is logged as
// "<prefix><object name> Coroutine threw exception <what>" with the object as
// context, and the caller carries on as if the start had succeeded.
// Exceptions of later steps are the routine scheduler's to report.
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

class GuardedSequenceStart {
public:
    static void Start(eng::Behaviour& owner, ActionSequence& sequence, std::string_view prefix);
};
