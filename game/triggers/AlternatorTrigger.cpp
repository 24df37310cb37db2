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
    actions = use_actions_B ? actions_B : actions_A;
    ProximityTrigger::Trigger();
}

ENG_REGISTER_TYPE(AlternatorTrigger);
