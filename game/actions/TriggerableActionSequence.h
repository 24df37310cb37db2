#pragma once
// The component that owns one ActionSequence. Level data, triggers, the
// checkpoint restore and the level intro start it.
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng { template <class T> class TypeBuilder; }

class TriggerableActionSequence : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TriggerableActionSequence>& t);

    ActionSequence actions;
    // Editor icon name.
    static inline const std::string _iconTexture = "GizmoSequence";

    // Starts a new run of `actions` as a routine of this component (its first
    // step runs inside the call; under fast-forward the whole sequence) and
    // returns at once. Runs are independent.
    void TriggerActions();
    // A routine that runs `actions` to its end, for callers that wait for the whole sequence.
    eng::Routine RunSequence();
};
