/*
 * Sequence steps that a caller starts by the names registered in Reflect. The hat steps forward to
 * one HatPickup, which does the moving and scaling itself, and the costume step takes its
 * materials from that same hat. Each step skips whatever depends on a reference that is not there,
 * so a partly filled scene does not stop the sequence. The two routines ask for the fast-forward
 * state themselves, since they are the steps that take time.
 */
#include "game/photo/CostumeChange.h"

#include "engine/audio/AudioEvents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerAction.h"
#include "game/camera/CameraLookAtPoint.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/CustomAnimTarget.h"
#include "game/photo/HatPickup.h"
#include "game/scene/GameScene.h"

void CostumeChange::Reflect(eng::TypeBuilder<CostumeChange>& t) {
    t.Base<eng::Behaviour>()
        .Field("_hat", &CostumeChange::_hat)
        .Field("soundEvent", &CostumeChange::soundEvent)
        .Field("dropShadow", &CostumeChange::dropShadow)
        .Field("zoomOutCameraLookAt", &CostumeChange::zoomOutCameraLookAt)
        .Field("changeHatAnimation", &CostumeChange::changeHatAnimation)
        .Target("HoldHat", &CostumeChange::HoldHat)
        .Target("HatOnHead", &CostumeChange::HatOnHead)
        .Target("ShrinkHat", &CostumeChange::ShrinkHat)
        .Target("ChangeCostume", &CostumeChange::ChangeCostume)
        .Target("HatZoomOut", &CostumeChange::HatZoomOut)
        .Target("ChangeHatAnimation", &CostumeChange::ChangeHatAnimation);
}

void CostumeChange::Start() {
    if (!_hat) _hat = gameObject()->GetComponentInChildren<HatPickup>(true);
}

// The lookup is repeated for as long as the reference is empty, so a step that runs before the
// player exists does not spoil later ones.
CharacterLocomotion* CostumeChange::Heroine() {
    if (!_quenna)
        if (eng::GameObject* player = GameScene::player()) _quenna = player->GetComponent<CharacterLocomotion>();
    return _quenna.get();
}

void CostumeChange::HoldHat() {
    HatPickup* hat = _hat.get();
    if (CharacterLocomotion* quenna = Heroine()) {
        quenna->RemoveHat();
        // A hat picked up earlier makes way for this one.
        for (HatPickup* old : quenna->gameObject()->GetComponentsInChildren<HatPickup>(true))
            if (old != hat) eng::Destroy(old->gameObject());
    }
    // This comes after the clean-up because it hangs the hat under the heroine. The comparison in
    // the loop covers a repeated call, when this hat is already there.
    if (hat) hat->HoldHat();
}

void CostumeChange::HatOnHead() {
    if (HatPickup* hat = _hat.get()) hat->HatOnHead();
    if (eng::GameObject* shadow = dropShadow.get()) shadow->SetActive(false);
}

void CostumeChange::ShrinkHat() {
    if (HatPickup* hat = _hat.get()) hat->ShrinkHat();
}

void CostumeChange::ChangeCostume() {
    const HatPickup* hat = _hat.get();
    CharacterLocomotion* quenna = Heroine();
    // A hat without materials leaves the current costume on.
    if (!hat || hat->quennaMaterials.empty() || !quenna) return;
    // The heroine's body is the first mesh renderer under her.
    if (auto* body = quenna->gameObject()->GetComponentInChildren<eng::MeshRenderer>(true))
        body->SetSharedMaterials(hat->quennaMaterials);
}

eng::Routine CostumeChange::HatZoomOut() {
    CameraLookAtPoint* lookAt = zoomOutCameraLookAt.get();
    if (!lookAt) co_return;
    // The zoom runs as a routine of its own, so it carries on when this one ends without waiting
    // for it.
    const eng::RoutineHandle zoom = StartRoutine(lookAt->LookAtWithZoomToDefault());
    if (!TriggerAction::FastForward()) co_yield zoom;
}

eng::Routine CostumeChange::ChangeHatAnimation() {
    if (!TriggerAction::FastForward()) {
        if (CustomAnimTarget* anim = changeHatAnimation.get()) anim->StartAnimation();
        if (eng::AudioEvents::HasAudioManager() && !soundEvent.empty())
            eng::AudioEvents::Post(soundEvent, eng::AudioAction::Play);
    }
    co_yield eng::NextFrame{};
}

ENG_REGISTER_TYPE(CostumeChange);
