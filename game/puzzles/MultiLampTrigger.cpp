/*
 * Starts an action sequence once a group of lamps is fully lit. CheckNow, called as a target or
 * each frame by Update when polling is on, tests the lamps and goes on to Trigger; DoTrigger skips
 * the lamp test.
 */
#include "game/puzzles/MultiLampTrigger.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/puzzles/Lamp.h"
#include "game/services/AnalyticsTrigger.h"

void MultiLampTrigger::Reflect(eng::TypeBuilder<MultiLampTrigger>& t) {
    t.Base<TriggerItem>()
        .Field("lamps", &MultiLampTrigger::lamps)
        .Field("pollForTrigger", &MultiLampTrigger::pollForTrigger)
        .Field("_triggered", &MultiLampTrigger::_triggered)
        .Field("actions", &MultiLampTrigger::actions)
        .Target("CheckNow", &MultiLampTrigger::CheckNow)
        .Target("DoTrigger", &MultiLampTrigger::DoTrigger);
}

void MultiLampTrigger::CheckNow() {
    // An empty list would run through the loop below and count as all lit, so it is turned away
    // first.
    if (lamps.empty() || _triggered) return;
    for (const auto& lamp : lamps)
        if (!lamp || !lamp->lit) return;
    Trigger();
}

void MultiLampTrigger::DoTrigger() {
    if (!_triggered) Trigger();
}

void MultiLampTrigger::Trigger() {
    if (AnalyticsTrigger* analytics = gameObject()->GetComponent<AnalyticsTrigger>()) analytics->SendAnalyticsEvent();
    // Set before the sequence starts, so CheckNow and DoTrigger do not repeat it even if starting
    // it throws.
    _triggered = true;
    try {
        StartRoutine(actions.DoSequence());
    } catch (const std::exception&) {
        D::Error("Trigger", gameObject()->name(), "Coroutine threw exception", gameObject());
    }
}

void MultiLampTrigger::Update() {
    if (pollForTrigger) CheckNow();
}

ENG_REGISTER_TYPE(MultiLampTrigger);
