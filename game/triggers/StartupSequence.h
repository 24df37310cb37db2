#pragma once
// Runs its sequence when the scene starts.
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng { template <class T> class TypeBuilder; }

class StartupSequence : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<StartupSequence>& t);

    ActionSequence sequence;

    void Start() override;
};
