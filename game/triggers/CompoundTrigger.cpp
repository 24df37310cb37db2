/*
 * Folds the flags of the listed triggers into one value each update and fires or re-arms on it,
 * using the inherited firing path without the inherited volume test.
 */
#include "game/triggers/CompoundTrigger.h"

#include "engine/reflect/Enum.h"
#include "engine/scene/Reflect.h"

ENG_REGISTER_ENUM(CompoundTrigger::Operation,
                  {{"And", CompoundTrigger::Operation::And}, {"Or", CompoundTrigger::Operation::Or}});

void CompoundTrigger::Reflect(eng::TypeBuilder<CompoundTrigger>& t) {
    t.Base<ProximityTrigger>()
        .Field("triggers", &CompoundTrigger::triggers)
        .Field("operation", &CompoundTrigger::operation);
}

void CompoundTrigger::Update() {
    // The fold starts at its neutral value, true for And and false for Or, so an empty And list
    // fires on the first update and an empty Or list does not.
    bool combined = operation == Operation::And;
    for (const eng::Ref<ProximityTrigger>& listed : triggers) {
        const bool on = listed && listed->triggered();
        if (operation == Operation::Or) combined = combined || on;
        else if (operation == Operation::And) combined = combined && on;
    }
    if (operation != Operation::And && operation != Operation::Or) combined = false;
    if (combined && !_triggered) Trigger();
    // UnTrigger only clears the flag; exitActions do not run here.
    if (isMultiTrigger && !combined && _triggered) UnTrigger();
}

ENG_REGISTER_TYPE(CompoundTrigger);
