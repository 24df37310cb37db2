#pragma once
// Lets level data start or wait for a sequence held elsewhere.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/TriggerableActionSequence.h"

namespace eng { template <class T> class TypeBuilder; }

class TriggerableActionSequenceProxy : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TriggerableActionSequenceProxy>& t);

    eng::Ref<TriggerableActionSequence> target;

    // Action target: starts the target's sequence and does not wait for it.
    void TriggerActions();
    // Action target (waitable): waits for the target's RunSequence. Its first
    // step only hands that routine over, so under fast-forward, where the
    // calling step drops what it is handed, the target's sequence does not run.
    eng::Routine RunSequence();
};
