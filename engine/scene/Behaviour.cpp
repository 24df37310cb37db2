/*
 * Connects a behaviour to the world: changes of its enabled flag and phase departures are passed
 * on to World, and its routines run on the world's scheduler with the behaviour itself as their
 * owner key.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    World::Get().OnEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return _enabled && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyed();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // The enabled flag is not tested, so a disabled behaviour on an active object can still start
    // routines. A refused start returns an empty handle, whose IsDone() is true.
    if (!gameObject() || !gameObject()->activeInHierarchy() || IsDestroyed()) {
        Log::Error("Routine '" + TypeName() + "' couldn't be started because the game object '" + objectName() +
                       "' is inactive",
                   this);
        return {};
    }
    return World::Get().routines().Start(std::move(routine), this, this);
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { World::Get().routines().Stop(handle); }

void Behaviour::LeavePhase(int phase) { World::Get().LeavePhase(this, phase); }

void Behaviour::StopAllRoutines() { World::Get().routines().StopOwnedBy(this); }

} // namespace eng
