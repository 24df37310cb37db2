/*
 * Registers the trigger's event name and its once-only flag as reflected fields on top of
 * Behaviour.
 */
#include "game/services/AnalyticsTrigger.h"

#include "engine/scene/Reflect.h"

void AnalyticsTrigger::Reflect(eng::TypeBuilder<AnalyticsTrigger>& t) {
    t.Base<eng::Behaviour>()
        .Field("eventName", &AnalyticsTrigger::eventName)
        .Field("triggerOnce", &AnalyticsTrigger::triggerOnce);
}

ENG_REGISTER_TYPE(AnalyticsTrigger);
