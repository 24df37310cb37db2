#pragma once
// Fires once as the player enters the bounds of the collider beside it and
// re-arms when the player has left them.
#include "engine/core/Ref.h"
#include "game/triggers/TriggerItem.h"

namespace eng {
template <class T> class TypeBuilder;
class Collider;
class Transform;
}

class SequencePlayerTrigger : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<SequencePlayerTrigger>& t);

    // ---- virtual operations, in slot order ----
    void Trigger() override;
    virtual void PlaySound() {}
    virtual void PlayAnimation() {}

    void Start() override;
    void Update() override;

    eng::Ref<eng::Transform> player;
    bool triggered = false;

private:
    eng::Ref<eng::Collider> _collider;
};
