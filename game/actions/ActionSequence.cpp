#include "game/actions/ActionSequence.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Reflect.h"
#include "game/actions/RoutineRelay.h"
#include "game/orientation/OrientationOverrideManager.h"

void ActionSequence::Reflect(eng::TypeBuilder<ActionSequence>& t) {
    t.Field("actions", &ActionSequence::actions).Field("debugMe", &ActionSequence::debugMe);
}

namespace {
// Steps restricted to the other orientation are skipped; tested when the step is reached.
bool SkippedHere(TriggerAction::OrientationBehaviour behaviour) {
    switch (behaviour) {
    case TriggerAction::OrientationBehaviour::ExecuteInPortrait: return OrientationOverrideManager::IsLandscape();
    case TriggerAction::OrientationBehaviour::ExecuteInLandscape: return OrientationOverrideManager::IsPortrait();
    default: return false;
    }
}
} // namespace

eng::Routine ActionSequence::DoSequence() {
    const std::shared_ptr<const bool> alive = _runs.get();
    for (std::size_t i = 0;; ++i) {
        if (!*alive || i >= actions.size()) co_return;
        TriggerAction& step = actions[i];
        step._debugMe = debugMe;
        if (SkippedHere(step.orientationBehaviour)) continue;
        bool cannotRun = false; // outlives `run`, which writes it in its first step
        eng::Routine run = step.RunAction(&cannotRun);
        bool more = run.Step();
        // A step may end the owner of this list (a scene event that leaves the level).
        if (!*alive) co_return;
        // A step that cannot run has said why; the steps after it do not run.
        if (cannotRun) co_return;
        if (!more || TriggerAction::FastForward()) continue;
        do {
            GAME_RELAY_YIELD(run);
            if (!*alive) co_return;
            more = run.Step();
            if (!*alive) co_return;
        } while (more);
    }
}

void ActionSequence::SanityCheck(const eng::Object* owner) const {
    for (std::size_t i = 0; i < actions.size(); ++i) actions[i].SanityCheck(static_cast<int>(i), owner);
}
