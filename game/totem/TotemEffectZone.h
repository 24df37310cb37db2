#pragma once
// A box in the level that, while the totem's collider overlaps it, tells the
// totem which idle moves it may make and whether to turn its head aside.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Collider;
}
class TotemPole;

class TotemEffectZone : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TotemEffectZone>& t);
    bool allowBounce = true;
    bool allowHeadRotation = true;
    bool forceHeadRight = false;
    bool forceHeadLeft = false;
    eng::Ref<TotemPole> _totem;
    bool _totemInZone = false;
    // The totem's collider and this zone's own box, both taken when it starts.
    eng::Ref<eng::Collider> _collider;
    eng::Ref<eng::Collider> _ownCollider;

    void Start() override;
    void Update() override;
};
