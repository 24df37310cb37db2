/*
 * Drives the inherited interpAmount over time. The Interp and ReverseInterp targets start routines
 * that set a direction flag and the start time; Update does the arithmetic and clears the flag at
 * the end of the range, which lets the waiting routine finish. The two flags are kept exclusive by
 * the routines, and both directions share _snapStartTime.
 */
#include "game/movers/AutoInterp.h"

#include <algorithm>
#include <exception>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerAction.h"
#include "game/core/D.h"

void AutoInterp::Reflect(eng::TypeBuilder<AutoInterp>& t) {
    t.Base<Interpolation>()
        .Field("_snapStartTime", &AutoInterp::_snapStartTime)
        .Field("snapping", &AutoInterp::snapping)
        .Field("reverting", &AutoInterp::reverting)
        .Field("snapDuration", &AutoInterp::snapDuration)
        .Target("Interp", &AutoInterp::Interp)
        .Target("ReverseInterp", &AutoInterp::ReverseInterp);
}

void AutoInterp::Interp() {
    try {
        StartRoutine(DoInterp());
    } catch (const std::exception& e) {
        D::Error("Interp", gameObject()->name(), "Coroutine threw exception", e.what(), gameObject());
    }
}

void AutoInterp::ReverseInterp() {
    try {
        StartRoutine(DoReverseInterp());
    } catch (const std::exception& e) {
        D::Error("Interp", gameObject()->name(), "Coroutine threw exception", e.what(), gameObject());
    }
}

eng::Routine AutoInterp::DoInterp() {
    // While fast-forwarding, the final value is set at once and no frame is waited for.
    if (TriggerAction::FastForward()) {
        interpAmount = 1.0f;
        co_return;
    }
    // Raising one flag and dropping the other also ends a routine still waiting on the opposite
    // direction.
    snapping = true;
    reverting = false;
    _snapStartTime = eng::Time::time();
    while (snapping) co_yield eng::NextFrame{};
}

eng::Routine AutoInterp::DoReverseInterp() {
    if (TriggerAction::FastForward()) {
        interpAmount = 0.0f;
        co_return;
    }
    reverting = true;
    snapping = false;
    _snapStartTime = eng::Time::time();
    while (reverting) co_yield eng::NextFrame{};
}

float AutoInterp::GetNormalizedAmount(float startTime) const {
    // A zero duration counts as finished, which also avoids dividing by zero. Otherwise, with a
    // start at 10 s and a duration of 2 s, the time 10.5 s gives 0.25.
    if (snapDuration == 0.0f) return 1.0f;
    return std::clamp((eng::Time::time() - startTime) / snapDuration, 0.0f, 1.0f);
}

void AutoInterp::Update() {
    if (snapping) {
        interpAmount = GetNormalizedAmount(_snapStartTime);
        if (interpAmount >= 1.0f) snapping = false;
    } else if (reverting) {
        // The same fraction counted down: a quarter of the way through a reverse gives 0.75.
        interpAmount = 1.0f - GetNormalizedAmount(_snapStartTime);
        if (interpAmount <= 0.0f) reverting = false;
    }
}

ENG_REGISTER_TYPE(AutoInterp);
