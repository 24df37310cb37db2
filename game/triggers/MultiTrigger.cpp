#include "game/triggers/MultiTrigger.h"

#include "engine/scene/Reflect.h"
#include "game/services/AnalyticsTrigger.h"
#include "game/triggers/GuardedSequenceStart.h"
#include "game/triggers/ProximityTrigger.h"

void MultiTrigger::Reflect(eng::TypeBuilder<MultiTrigger>& t) {
    t.Base<TriggerItem>()
        .Field("triggers", &MultiTrigger::triggers)
        .Field("actions", &MultiTrigger::actions)
        .Field("pollForTrigger", &MultiTrigger::pollForTrigger)
        .Target("CheckNow", &MultiTrigger::CheckNow);
}

void MultiTrigger::Update() {
    if (pollForTrigger) CheckNow();
}

void MultiTrigger::CheckNow() {
    if (triggers.empty() || _triggered) return;
    for (const eng::Ref<ProximityTrigger>& listed : triggers)
        if (!listed || !listed->triggered()) return;
    Trigger();
}

void MultiTrigger::Trigger() {
    // Recorded first: it stays fired also when the start throws, and a
    // sequence that checks again from inside cannot fire it twice.
    _triggered = true;
    if (auto* analytics = GetComponent<AnalyticsTrigger>()) analytics->SendAnalyticsEvent();
    GuardedSequenceStart::Start(*this, actions, "Trigger ");
}

ENG_REGISTER_TYPE(MultiTrigger);
