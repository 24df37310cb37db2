/*
 * Takes the first step of a sequence itself inside a try block, then hands the remainder to the
 * owner as a second routine that relays it.
 */
#include "game/triggers/GuardedSequenceStart.h"

#include <exception>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/actions/RoutineRelay.h"
#include "game/core/D.h"

namespace {
// The rest of a routine whose first step already ran.
eng::Routine Continue(eng::Routine started) {
    // The first step has already run, so what it yielded is relayed before stepping again; testing
    // Step first would skip that wait.
    do {
        GAME_RELAY_YIELD(started);
    } while (started.Step());
}
} // namespace

void GuardedSequenceStart::Start(eng::Behaviour& owner, ActionSequence& sequence, std::string_view prefix) {
    eng::GameObject* object = owner.gameObject();
    if (!object || !object->activeInHierarchy() || owner.IsDestroyed()) {
        // The runtime refuses and logs why.
        owner.StartRoutine(sequence.DoSequence());
        return;
    }
    eng::Routine routine = sequence.DoSequence();
    bool more = false, threw = false;
    std::string failure;
    try {
        more = routine.Step();
    } catch (const std::exception& e) {
        threw = true;
        failure = e.what();
    } catch (...) {
        threw = true;
        failure = "unknown exception";
    }
    if (threw) {
        D::Error(std::string(prefix) + object->name() + " Coroutine threw exception " + failure, object);
        return;
    }
    // A sequence that finishes within its first step starts no routine. Otherwise the half-run
    // routine is moved into the wrapper, which owns it from then on.
    if (more) owner.StartRoutine(Continue(std::move(routine)));
}
