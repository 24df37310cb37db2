#pragma once
// Fires when a test object (the heroine by default) stands on the target
// brush or inside the box of the collider on this object; runs its exit
// actions once when the last of them has left. States: armed -> fired ->
// exited; a multi trigger re-arms when everybody has left.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Resources.h"
#include "game/actions/ActionSequence.h"
#include "game/triggers/TriggerItem.h"

namespace eng {
class Animation;
class Collider;
class Transform;
template <class T> class TypeBuilder;
}
class NavBrushComponent;

class ProximityTrigger : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<ProximityTrigger>& t);

    eng::Ref<NavBrushComponent> targetBrush;
    // Empty: the heroine alone.
    std::vector<eng::Ref<eng::Transform>> testObjects;
    ActionSequence actions;
    ActionSequence exitActions;
    eng::Ref<eng::Animation> triggerAnimation;
    eng::Asset<eng::AnimationClip> onTriggerAnimationClip; // played by its name
    eng::Asset<eng::AnimationClip> onExitAnimationClip;    // played by its name
    bool isMultiTrigger = false;
    // Stop the walkers when an arrival fires the trigger.
    bool haltPlayer = false;
    bool disableNavOnExit = false;
    static inline const std::string s_iconTexture = "GizmoTrigger";

    bool triggered() const { return _triggered; }
    bool exitTriggered() const { return _exitTriggered; }
    void UnTrigger() { _triggered = false; }

    // ---- virtual operations, in slot order ----
    void Trigger() override;
    virtual void PlaySound() {}

    // ---- action targets ----
    void DoTrigger();
    void ResetButton();
    void DisableTrigger();
    void SetVisuallyTriggered();
    // Disable / enable the first clip-synchronised audio on this object or its children.
    void MuteTriggerAudio();
    void UnMuteTriggerAudio();

    void Start() override;
    void Update() override;

protected:
    bool _triggered = false;
    eng::Ref<eng::Collider> _collider;
    bool _exitTriggered = false;

    // What Trigger does, running `sequence` as the trigger's actions. The
    // sequence must outlive its runs: a member of the trigger.
    void Fire(ActionSequence& sequence);
    bool IsInside(const eng::Transform& object) const;
    void FireByPolling();
    void Exit();
    void PlayExitClip();
};
