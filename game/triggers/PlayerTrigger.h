#pragma once
// Fires when the player (the heroine by default) or one of the further
// entities stands inside the box of the collider on this object. No exit
// actions; a multi trigger re-arms when nobody is inside.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/actions/ActionSequence.h"
#include "game/triggers/TriggerItem.h"

namespace eng {
class Collider;
class Transform;
template <class T> class TypeBuilder;
}

class PlayerTrigger : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<PlayerTrigger>& t);

    ActionSequence actions;
    eng::Ref<eng::Transform> player;
    std::vector<eng::Ref<eng::Transform>> triggeringEntities;
    bool isMultiTrigger = false;
    static inline const std::string s_iconTexture = "GizmoTrigger";

    bool isTriggered() const { return triggered; }

    // ---- virtual operations, in slot order ----
    void Trigger() override;
    virtual void PlaySound() {}
    virtual void PlayAnimation() {}

    // ---- action targets ----
    void DoTrigger() { Trigger(); }

    void Start() override;
    void Update() override;

protected:
    bool triggered = false;
    eng::Ref<eng::Collider> _collider;
    // Without its collider the trigger stays inert.
    bool _hasCollider = false;
};
