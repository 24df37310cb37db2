/*
 * Each update compares the bounds of the totem's collider with its own and, on overlap, enters
 * itself as the totem's effectZone, which TotemPole reads when it picks idle clips and turns its
 * head. The totem and both colliders are looked up once in Start, so a zone serves the one totem
 * found then.
 */
#include "game/totem/TotemEffectZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/totem/TotemPole.h"

void TotemEffectZone::Reflect(eng::TypeBuilder<TotemEffectZone>& t) {
    t.Base<eng::Behaviour>()
        .Field("allowBounce", &TotemEffectZone::allowBounce)
        .Field("allowHeadRotation", &TotemEffectZone::allowHeadRotation)
        .Field("forceHeadRight", &TotemEffectZone::forceHeadRight)
        .Field("forceHeadLeft", &TotemEffectZone::forceHeadLeft);
}

void TotemEffectZone::Start() {
    _totem = eng::FindObjectOfType<TotemPole>();
    if (TotemPole* totem = _totem.get()) _collider = totem->gameObject()->GetComponent<eng::Collider>();
    _ownCollider = gameObject()->GetComponent<eng::Collider>();
}

void TotemEffectZone::Update() {
    TotemPole* totem = _totem.get();
    const eng::Collider* totemCollider = _collider.get();
    const eng::Collider* own = _ownCollider.get();
    // Without a totem (or either box) there is nothing to test.
    if (!totem || !totemCollider || !own) return;
    if (totemCollider->bounds().Intersects(own->bounds())) {
        _totemInZone = true;
        totem->effectZone = this;
    } else {
        // Clears the reference only while it is this zone's own, so a zone the totem is outside of
        // cannot wipe out the entry of another zone.
        if (totem->effectZone.get() == this) totem->effectZone = nullptr;
        _totemInZone = false;
    }
}

ENG_REGISTER_TYPE(TotemEffectZone);
