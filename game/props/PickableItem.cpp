/*
 * Moves an item between its place in the level and the player's carry point, through two targets
 * that level actions can call. AttachToPlayer records the parent that DetachFromPlayer later
 * restores, so it has to come first.
 */
#include "game/props/PickableItem.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/scene/GameScene.h"

void PickableItem::Reflect(eng::TypeBuilder<PickableItem>& t) {
    t.Base<eng::Behaviour>()
        .Target("AttachToPlayer", &PickableItem::AttachToPlayer)
        .Target("DetachFromPlayer", &PickableItem::DetachFromPlayer);
}

void PickableItem::AttachToPlayer() {
    eng::GameObject* player = GameScene::player();
    eng::Transform* carry = player ? player->transform()->Find(kCarryPath) : nullptr;
    if (!carry) {
        D::Error("PickableItem", gameObject()->name(), ": the heroine has no carry point", kCarryPath, gameObject());
        return;
    }
    _oldParent = transform()->parent();
    transform()->SetParent(carry, false);
    // The local pose is set after the change of parent, since it is relative to the carry point;
    // the item then sits exactly on it.
    transform()->SetLocalRotation(eng::math::Identity());
    transform()->SetLocalPosition(eng::Vector3(0.0f));
    transform()->SetLocalScale(eng::Vector3(1.0f));
}

void PickableItem::DetachFromPlayer() { transform()->SetParent(_oldParent.get(), true); }

ENG_REGISTER_TYPE(PickableItem);
