/*
 * Polls a collider's bounds each frame and turns the player's entry into one Trigger call, whose
 * sound and animation hooks are empty here and left for subclasses to fill.
 */
#include "game/nsided/SequencePlayerTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"

void SequencePlayerTrigger::Reflect(eng::TypeBuilder<SequencePlayerTrigger>& t) {
    t.Base<TriggerItem>()
        .Field("player", &SequencePlayerTrigger::player)
        .Field("triggered", &SequencePlayerTrigger::triggered);
}

void SequencePlayerTrigger::Start() {
    _collider = gameObject()->GetComponent<eng::Collider>();
    if (!_collider) D::Error("SequencePlayerTrigger: no collider on", gameObject(), "; it never fires");
}

void SequencePlayerTrigger::Trigger() {
    // Set here and not in Update, so a direct call to Trigger also counts as a firing and has to
    // be re-armed.
    triggered = true;
    PlaySound();
    PlayAnimation();
}

void SequencePlayerTrigger::Update() {
    if (!_collider || !player) return;
    const bool inside = _collider->bounds().Contains(player->position());
    // Over frames outside, inside, inside, outside, it fires on the second and re-arms on the
    // fourth.
    if (!triggered && inside) Trigger();
    else if (triggered && !inside) triggered = false;
}

ENG_REGISTER_TYPE(SequencePlayerTrigger);
