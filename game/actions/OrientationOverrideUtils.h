#pragma once
// Whether an action sequence has steps restricted to one orientation.
#include "game/actions/ActionSequence.h"

namespace OrientationOverrideUtils {
// False for no sequence; true when a step runs in only one orientation.
inline bool UsesOverrides(const ActionSequence* sequence) {
    if (!sequence) return false;
    for (const TriggerAction& step : sequence->actions)
        if (step.orientationBehaviour != TriggerAction::OrientationBehaviour::ExecuteInBoth) return true;
    return false;
}
} // namespace OrientationOverrideUtils
