/*
 * Switches one object on or off when a reflected target fires. Start settles which object that is,
 * applies the starting state and records whether live brushes sit under it; SetAffectedActive,
 * behind all three targets, uses that record later. Until Start has run the record is false, so a
 * target fired earlier notifies nobody.
 */
#include "game/triggers/TriggerObjectActive.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

void TriggerObjectActive::Reflect(eng::TypeBuilder<TriggerObjectActive>& t) {
    t.Base<eng::Behaviour>()
        .Field("affectedObject", &TriggerObjectActive::affectedObject)
        .Field("startActive", &TriggerObjectActive::startActive)
        .Target("DoTrigger", &TriggerObjectActive::DoTrigger)
        .Target("Activate", &TriggerObjectActive::Activate)
        .Target("DeActivate", &TriggerObjectActive::DeActivate);
}

void TriggerObjectActive::Start() {
    if (!affectedObject) affectedObject = gameObject();
    eng::GameObject* affected = affectedObject.get();
    if (!affected) return; // named in level data but already gone
    affected->SetActive(startActive);
    // Only brushes live now count: an object that starts hidden never asks for rescans.
    _containsNav = affected->activeInHierarchy() && affected->GetComponentInChildren<NavBrushComponent>() != nullptr;
}

void TriggerObjectActive::SetAffectedActive(bool active) {
    eng::GameObject* affected = affectedObject.get();
    if (!affected) return;
    affected->SetActive(active);
    if (!_containsNav) return;
    // Navigation is told after SetActive, so the request follows the object's new state; a scene
    // without a manager skips it.
    if (NavManager* nav = GameScene::navManager()) nav->NotifyReconfigurationEnded();
}

ENG_REGISTER_TYPE(TriggerObjectActive);
