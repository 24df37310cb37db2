/*
 * Compares each rotating piece with the angle at the same index every frame until all match, then
 * starts the action sequence. Start only reports a list of angles that is too short; Update makes
 * the same test itself.
 */
#include "game/puzzles/CombinationLock.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/pieces/Rotatable.h"

void CombinationLock::Reflect(eng::TypeBuilder<CombinationLock>& t) {
    t.Base<TriggerItem>()
        .Field("rotators", &CombinationLock::rotators)
        .Field("solution", &CombinationLock::solution)
        .Field("solved", &CombinationLock::solved)
        .Field("actions", &CombinationLock::actions);
}

// Takes the short way round, so 359.5 to 0.3 is 0.8 and counts as a match.
float CombinationLock::SignedAngle(float from, float to) { return eng::math::DeltaAngle(from, to); }

void CombinationLock::Start() {
    if (solution.size() < rotators.size())
        D::Error("CombinationLock on", gameObject()->name(), "has", solution.size(), "solution angles for",
                 rotators.size(), "rotators; it never opens", gameObject());
}

void CombinationLock::Update() {
    // A lock without an angle for every piece cannot be solved (and is not read past its end).
    if (solved || solution.size() < rotators.size()) return;
    for (std::size_t i = 0; i < rotators.size(); ++i) {
        const Rotatable* piece = rotators[i].get();
        // One missing piece keeps the lock shut. Angles beyond the number of rotators are ignored.
        if (!piece || std::fabs(SignedAngle(piece->currentAngle(), solution[i])) > 1.0f) return;
    }
    // Set before the routine starts, so a sequence that throws is not started again on the next
    // frame.
    solved = true;
    try {
        StartRoutine(actions.DoSequence());
    } catch (const std::exception&) {
        D::Error("Trigger", gameObject()->name(), "Coroutine threw exception", gameObject());
    }
}

ENG_REGISTER_TYPE(CombinationLock);
