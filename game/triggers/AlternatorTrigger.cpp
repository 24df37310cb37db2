#include "game/triggers/AlternatorTrigger.h"

#include "engine/scene/Reflect.h"

void AlternatorTrigger::Reflect(eng::TypeBuilder<AlternatorTrigger>& t) {
    t.Base<ProximityTrigger>()
        .Field("use_actions_B", &AlternatorTrigger::use_actions_B)
        .Field("actions_A", &AlternatorTrigger::actions_A)
        .Field("actions_B", &AlternatorTrigger::actions_B)
        .Target("Use_A", &AlternatorTrigger::Use_A)
        .Target("Use_B", &AlternatorTrigger::Use_B);
}

void AlternatorTrigger::Trigger() {
    // The chosen list runs where it is: copying it into `actions` would end
    // the runs of the list it replaced, cutting an earlier firing short.
    Fire(use_actions_B ? actions_B : actions_A);
}

ENG_REGISTER_TYPE(AlternatorTrigger);
