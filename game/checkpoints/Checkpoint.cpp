/*
 * Runs a checkpoint's startup actions and tracks whether it was triggered or reached. Trigger sets
 * both flags and is the restore path; NotifyPassedCheckpoint sets only the reached flag and, in
 * normal play, hands over to LevelProgress, which reads that flag back through the strands.
 */
#include "game/checkpoints/Checkpoint.h"

#include "engine/scene/Reflect.h"
#include "game/actions/TriggerAction.h"
#include "game/checkpoints/LevelProgress.h"
#include "game/core/D.h"

void Checkpoint::Reflect(eng::TypeBuilder<Checkpoint>& t) {
    t.Base<eng::Behaviour>()
        .Field("priorCheckpoints", &Checkpoint::priorCheckpoints)
        .Field("startupActions", &Checkpoint::startupActions)
        .Field("startupLookAtPoint", &Checkpoint::startupLookAtPoint)
        .Field("showLevelIntroSequence", &Checkpoint::showLevelIntroSequence)
        .Target("FastForwardToHere", &Checkpoint::FastForwardToHere)
        .Target("NotifyPassedCheckpoint", &Checkpoint::NotifyPassedCheckpoint);
}

std::string Checkpoint::timingName() const { return objectName(); }

void Checkpoint::Awake() {
    _triggered = false;
    _isReached = false;
    _triggerTime = 0;
    if (!startupLookAtPoint) D::Error("Missing look at point for " + gameObject()->name(), this);
}

void Checkpoint::Trigger() {
    if (_triggered) return;
    // Set before the routine starts, so a startup action that targets this checkpoint again
    // returns at the guard.
    _triggered = true;
    _isReached = true;
    // Under fast-forward the whole sequence completes inside this call.
    TriggerAction::FastForwardScope fastForward;
    StartRoutine(startupActions.DoSequence());
}

void Checkpoint::NotifyPassedCheckpoint() {
    if (TriggerAction::FastForward()) {
        _isReached = true;
        return;
    }
    if (_isReached) return;
    // Must precede the save: SaveCheckpoint asks the strands for their current checkpoints, which
    // depends on this flag.
    _isReached = true;
    LevelProgress::SaveCheckpoint(this);
}

ENG_REGISTER_TYPE(Checkpoint);
