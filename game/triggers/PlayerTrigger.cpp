/*
 * Start settles who is tested and caches the collider; Update then tests the player and the
 * further entities against the collider's box and fires on the first one inside. The `triggered`
 * flag blocks further polled firings until a multi trigger finds the box empty. DoTrigger does not
 * look at that flag, so each call starts the actions.
 */
#include "game/triggers/PlayerTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/scene/GameScene.h"

void PlayerTrigger::Reflect(eng::TypeBuilder<PlayerTrigger>& t) {
    t.Base<TriggerItem>()
        .Field("actions", &PlayerTrigger::actions)
        .Field("player", &PlayerTrigger::player)
        .Field("triggeringEntities", &PlayerTrigger::triggeringEntities)
        .Field("triggered", &PlayerTrigger::triggered)
        .Field("isMultiTrigger", &PlayerTrigger::isMultiTrigger)
        .Target("DoTrigger", &PlayerTrigger::DoTrigger);
}

void PlayerTrigger::Start() {
    // The heroine is filled in only when nobody is configured; a list of entities without a player
    // does not gain her.
    if (!player && triggeringEntities.empty()) {
        if (eng::GameObject* heroine = GameScene::player()) player = heroine->transform();
    }
    _collider = GetComponent<eng::Collider>();
    // Kept apart from the reference: a collider lost later still lets Update re-arm a multi
    // trigger, while one missing from the start stops Update altogether.
    _hasCollider = static_cast<bool>(_collider);
    if (!_hasCollider) D::Error("PlayerTrigger has no collider to test against.", this);
}

void PlayerTrigger::Update() {
    if (!_hasCollider) return;
    eng::Collider* collider = _collider.get();
    // A collider that is gone or does not take part holds nobody.
    const bool live = collider && collider->participates();
    const eng::Bounds box = live ? collider->bounds() : eng::Bounds{};
    bool occupied = false;
    auto test = [&](const eng::Transform* object) {
        if (!live || !object || !box.Contains(object->position())) return;
        occupied = true;
        if (!triggered) Trigger();
    };
    test(player.get());
    // By index, since actions started by the test may change this list.
    for (size_t i = 0; i < triggeringEntities.size(); ++i) test(triggeringEntities[i].get());
    // Decided after everyone was tested, so one object leaving does not re-arm while another is
    // still inside.
    if (isMultiTrigger && triggered && !occupied) triggered = false;
}

void PlayerTrigger::Trigger() {
    triggered = true;
    PlaySound();
    PlayAnimation();
    StartRoutine(actions.DoSequence());
}

ENG_REGISTER_TYPE(PlayerTrigger);
