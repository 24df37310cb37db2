/*
 * Turns the presence of test objects on a brush or in a collider box into one firing and one exit.
 * Update calls FireByPolling on an arrival and Exit once nobody is left; polling and DoTrigger
 * both end in the virtual Trigger, which hands a sequence to Fire. `_triggered` blocks polled
 * firing and `_exitTriggered` blocks a second exit; Fire sets the first and clears the second. A
 * derived trigger can override Trigger to choose another sequence and keep the rest.
 */
#include "game/triggers/ProximityTrigger.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/audio/AnimationAudioEventController.h"
#include "game/character/BaseLocomotion.h"
#include "game/character/PlayerInput.h"
#include "game/core/D.h"
#include "game/fx/PressureSwitchMatSwap.h"
#include "game/nav/NavBrushComponent.h"
#include "game/scene/GameScene.h"
#include "game/services/AnalyticsTrigger.h"
#include "game/totem/TotemPoleInput.h"
#include "game/triggers/GuardedSequenceStart.h"

void ProximityTrigger::Reflect(eng::TypeBuilder<ProximityTrigger>& t) {
    t.Base<TriggerItem>()
        .Field("targetBrush", &ProximityTrigger::targetBrush)
        .Field("testObjects", &ProximityTrigger::testObjects)
        .Field("actions", &ProximityTrigger::actions)
        .Field("exitActions", &ProximityTrigger::exitActions)
        .Field("triggerAnimation", &ProximityTrigger::triggerAnimation)
        .Field("onTriggerAnimationClip", &ProximityTrigger::onTriggerAnimationClip)
        .Field("onExitAnimationClip", &ProximityTrigger::onExitAnimationClip)
        .Field("isMultiTrigger", &ProximityTrigger::isMultiTrigger)
        .Field("haltPlayer", &ProximityTrigger::haltPlayer)
        .Field("disableNavOnExit", &ProximityTrigger::disableNavOnExit)
        .Target("DoTrigger", &ProximityTrigger::DoTrigger)
        .Target("ResetButton", &ProximityTrigger::ResetButton)
        .Target("DisableTrigger", &ProximityTrigger::DisableTrigger)
        .Target("SetVisuallyTriggered", &ProximityTrigger::SetVisuallyTriggered)
        .Target("MuteTriggerAudio", &ProximityTrigger::MuteTriggerAudio)
        .Target("UnMuteTriggerAudio", &ProximityTrigger::UnMuteTriggerAudio);
}

void ProximityTrigger::Start() {
    _collider = GetComponent<eng::Collider>();
    if (!targetBrush && !_collider) D::Error("Trigger has no target brush or collider to test against.", this);
}

bool ProximityTrigger::IsInside(const eng::Transform& object) const {
    if (NavBrushComponent* brush = targetBrush.get()) {
        auto* walker = object.gameObject()->GetComponent<BaseLocomotion>();
        // This compares the walker's last valid brush, not its position. A mismatch falls through
        // to the collider, so either volume is enough.
        if (walker && walker->lastValidBrush() == brush) return true;
    }
    // A collider that does not take part reports an empty box at the origin,
    // which must not count as a volume.
    eng::Collider* collider = _collider.get();
    return collider && collider->participates() && collider->bounds().Contains(object.position());
}

void ProximityTrigger::Update() {
    if (testObjects.empty()) {
        // The heroine is stored in the list itself, so the lookup repeats each update until she
        // exists and then stops.
        if (eng::GameObject* heroine = GameScene::player()) testObjects.emplace_back(heroine->transform());
    }
    bool occupied = false;
    // By index: the actions started below may change the list.
    for (size_t i = 0; i < testObjects.size(); ++i) {
        eng::Transform* object = testObjects[i].get();
        if (!object || !IsInside(*object)) continue;
        // Fire sets `_triggered`, so a second object inside during the same update does not fire
        // again.
        if (!_triggered) FireByPolling();
        occupied = true;
    }
    // Must precede the re-arm below, which clears the flag tested here; in the other order a multi
    // trigger would skip its exit. After a DoTrigger with nobody inside, the next update runs the
    // exit.
    if (_triggered && !occupied && !_exitTriggered) Exit();
    if (isMultiTrigger && _triggered && !occupied) _triggered = false;
}

void ProximityTrigger::FireByPolling() {
    // Halts every listed object, not just the one that arrived, and only when a brush is set.
    // DoTrigger bypasses this step.
    if (haltPlayer && targetBrush) {
        for (size_t i = 0; i < testObjects.size(); ++i) {
            eng::Transform* object = testObjects[i].get();
            if (!object) continue;
            if (auto* input = object->gameObject()->GetComponent<PlayerInput>()) {
                input->CancelMove();
                input->StartMoveInputCooldown(0.5f);
            } else if (auto* totemInput = object->gameObject()->GetComponent<TotemPoleInput>())
                totemInput->CancelDrag();
        }
    }
    Trigger();
}

void ProximityTrigger::Trigger() { Fire(actions); }

void ProximityTrigger::Fire(ActionSequence& sequence) {
    // Tested before `_triggered` is set below; afterwards a single-use trigger would always fail
    // the condition and never play its clip.
    if (eng::Animation* animation = triggerAnimation.get();
        animation && onTriggerAnimationClip && (!_triggered || isMultiTrigger)) {
        const std::string& clip = onTriggerAnimationClip->name;
        if (eng::AnimationState* state = animation->GetState(clip)) {
            state->SetTime(0.0f);
            state->SetSpeed(1.0f);
        }
        animation->Play(clip);
    }
    // Both flags are set before the sequence starts, because its first step can run inside Start.
    // A ResetButton called from that step therefore stays in effect instead of being overwritten.
    _exitTriggered = false;
    _triggered = true;
    PlaySound();
    if (auto* analytics = GetComponent<AnalyticsTrigger>()) analytics->SendAnalyticsEvent();
    GuardedSequenceStart::Start(*this, sequence, "Trigger ");
}

void ProximityTrigger::PlayExitClip() {
    eng::Animation* animation = triggerAnimation.get();
    // Only a multi trigger plays the exit clip, whether from Exit or ResetButton, although Exit
    // runs the exit actions for both kinds.
    if (!isMultiTrigger || !animation) return;
    if (!onExitAnimationClip) return;
    const std::string& clip = onExitAnimationClip->name;
    if (eng::AnimationState* state = animation->GetState(clip)) state->SetTime(0.0f);
    animation->Play(clip);
}

void ProximityTrigger::Exit() {
    PlayExitClip();
    if (disableNavOnExit) {
        if (NavBrushComponent* brush = targetBrush.get()) {
            brush->touchable = false;
            brush->discarded = true;
        }
    }
    _exitTriggered = true;
    StartRoutine(exitActions.DoSequence());
}

void ProximityTrigger::DoTrigger() {
    // A multi trigger may fire again while still fired; a single-use one must be armed.
    if (isMultiTrigger || !_triggered) Trigger();
}

void ProximityTrigger::ResetButton() {
    PlayExitClip();
    // Runs no exit actions. If somebody is still inside, the next polling update fires again.
    _triggered = false;
}

void ProximityTrigger::DisableTrigger() {
    // All three are needed: `_triggered` stops polled firing, `_exitTriggered` stops the exit, and
    // clearing isMultiTrigger prevents both the re-arm and a firing by DoTrigger.
    isMultiTrigger = false;
    _triggered = true;
    _exitTriggered = true;
}

void ProximityTrigger::SetVisuallyTriggered() {
    if (eng::Animation* animation = triggerAnimation.get(); animation && onTriggerAnimationClip) {
        const std::string& clip = onTriggerAnimationClip->name;
        // The clip is started, moved to its end and sampled at once, so the final pose shows
        // without playing through. `_triggered` is untouched and no actions run, so the trigger
        // can still fire afterwards.
        animation->Play(clip);
        if (eng::AnimationState* state = animation->GetState(clip)) state->SetNormalizedTime(1.0f);
        animation->Sample();
    }
    if (auto* plate = gameObject()->GetComponentInChildren<PressureSwitchMatSwap>()) plate->currentMat = plate->alternateMat;
}

void ProximityTrigger::MuteTriggerAudio() {
    if (auto* audio = gameObject()->GetComponentInChildren<AnimationAudioEventController>()) audio->SetEnabled(false);
}

void ProximityTrigger::UnMuteTriggerAudio() {
    if (auto* audio = gameObject()->GetComponentInChildren<AnimationAudioEventController>()) audio->SetEnabled(true);
}

ENG_REGISTER_TYPE(ProximityTrigger);
