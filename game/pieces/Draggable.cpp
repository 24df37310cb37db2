/*
 * Keeps the two movement flags and reports each move to the NavManager, if the scene has one.
 * Dragger calls StartDrag, Snap and EndSnapping in step with its own state, so the flags here
 * mirror the handle's.
 */
#include "game/pieces/Draggable.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

void Draggable::Reflect(eng::TypeBuilder<Draggable>& t) {
    t.Base<eng::Behaviour>()
        .Field("lockWhenCharacterPresent", &Draggable::lockWhenCharacterPresent)
        .Field("characterDetector", &Draggable::characterDetector)
        .Field("dragEnabled", &Draggable::dragEnabled)
        .Field("_snapping", &Draggable::_snapping)
        .Field("_dragging", &Draggable::_dragging)
        .Target("EnableDrag", &Draggable::EnableDrag)
        .Target("DisableDrag", &Draggable::DisableDrag);
}

void Draggable::Start() { characterDetector.Init(gameObject()); }

void Draggable::StartDrag() {
    _snapping = false;
    _dragging = true;
    if (NavManager* nav = GameScene::navManager()) nav->NotifyReconfigurationBegan(gameObject());
}

void Draggable::Snap() {
    // Set as dragging goes off, so isStationary stays false until EndSnapping.
    _snapping = true;
    _dragging = false;
}

void Draggable::EndSnapping() {
    _snapping = false;
    if (NavManager* nav = GameScene::navManager()) nav->NotifyReconfigurationEnded();
}

// The detector is asked only when the switch is on and the lock is wanted.
bool Draggable::AllowDrag() {
    return dragEnabled && !(lockWhenCharacterPresent && characterDetector.IsCharacterPresent());
}

void Draggable::EnableDrag() {
    dragEnabled = true;
    if (auto* collider = gameObject()->GetComponent<eng::Collider>()) collider->SetEnabled(true);
}

// The flag alone makes AllowDrag refuse, so a piece without a collider is disabled too.
void Draggable::DisableDrag() {
    dragEnabled = false;
    if (auto* collider = gameObject()->GetComponent<eng::Collider>()) collider->SetEnabled(false);
}

ENG_REGISTER_TYPE(Draggable);
