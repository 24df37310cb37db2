/*
 * Decides between on and off only when DoTrigger is called; nothing is polled or remembered, so a
 * repeated call starts a sequence again even if the answer has not changed.
 */
#include "game/triggers/DistanceSwitch.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/triggers/GuardedSequenceStart.h"
#include "game/triggers/ProximityTrigger.h"

void DistanceSwitch::Reflect(eng::TypeBuilder<DistanceSwitch>& t) {
    t.Base<eng::Behaviour>()
        .Field("targetA", &DistanceSwitch::targetA)
        .Field("targetB", &DistanceSwitch::targetB)
        .Field("distanceTheshold", &DistanceSwitch::distanceTheshold)
        .Field("proximityTrigger", &DistanceSwitch::proximityTrigger)
        .Field("forceOn", &DistanceSwitch::forceOn)
        .Field("onActions", &DistanceSwitch::onActions)
        .Field("offActions", &DistanceSwitch::offActions)
        .Target("ForceOn", &DistanceSwitch::ForceOn)
        .Target("ForceOff", &DistanceSwitch::ForceOff)
        .Target("DoTrigger", &DistanceSwitch::DoTrigger);
}

bool DistanceSwitch::IsOn() const {
    // The sources are ranked. The distance decides whenever both targets are set, and the
    // proximity trigger is asked only when one is missing: with targets 0.3 apart and the default
    // limit of 0.2 the answer is off, even if the proximity trigger has fired.
    if (forceOn) return true;
    if (targetA && targetB) return glm::distance(targetA->position(), targetB->position()) <= distanceTheshold;
    if (proximityTrigger) return proximityTrigger->triggered();
    return false;
}

void DistanceSwitch::DoTrigger() { GuardedSequenceStart::Start(*this, IsOn() ? onActions : offActions, "DistanceSwitch "); }

ENG_REGISTER_TYPE(DistanceSwitch);
