/*
 * Toggles the whole list with each ended touch, alternately clearing ForceIdle and setting it with
 * a ResetToStart; `initialState` records which half comes next.
 */
#include "game/triggers/TriggerAllCrows.h"

#include "engine/scene/Reflect.h"
#include "game/ai/AIController.h"

void TriggerAllCrows::Reflect(eng::TypeBuilder<TriggerAllCrows>& t) {
    t.Base<GameTouchable>()
        .Field("AIToTrigger", &TriggerAllCrows::AIToTrigger)
        .Field("initialState", &TriggerAllCrows::initialState);
}

void TriggerAllCrows::OnTouchEnded(GameTouch& touch) {
    GameTouchable::OnTouchEnded(touch);
    if (initialState) {
        for (const auto& crow : AIToTrigger)
            if (crow) crow->ForceIdle = false;
        initialState = false;
        return;
    }
    for (const auto& crow : AIToTrigger) {
        if (!crow) continue;
        crow->ForceIdle = true;
        crow->ResetToStart();
    }
    initialState = true;
}

void TriggerAllCrows::StopAllCrows() {
    // Unlike the touch path this does not call ResetToStart. Setting `initialState` afterwards
    // makes the next touch clear ForceIdle again.
    for (const auto& crow : AIToTrigger)
        if (crow) crow->ForceIdle = true;
    initialState = true;
}

ENG_REGISTER_TYPE(TriggerAllCrows);
