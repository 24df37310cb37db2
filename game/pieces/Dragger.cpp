#include "game/pieces/Dragger.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/pieces/Draggable.h"
#include "game/touch/GameTouch.h"

namespace {
eng::Vector3 ScreenPoint(eng::Vector2 p) { return {p.x, p.y, 0.0f}; }
} // namespace

void Dragger::Reflect(eng::TypeBuilder<Dragger>& t) { t.Base<GameTouchable>(); }

Dragger::Dragger() {
    // A handle claims every touch, tap or not, and keeps it when the tap ends.
    claimOnTouchBegan = true;
    claimOnTouchNotTap = true;
    releaseOnTouchNotTap = false;
}

void Dragger::OnTouchBegan(GameTouch& touch) {
    GameTouchable::OnTouchBegan(touch);
    StartDrag(ScreenPoint(touch.initialPos));
    eng::Vector2 moved = touch.pos - touch.initialPos;
    if (glm::dot(moved, moved) >= 1e-10f) Drag(ScreenPoint(touch.pos), ScreenPoint(moved));
}

void Dragger::OnTouchMoved(GameTouch& touch) { Drag(ScreenPoint(touch.pos), ScreenPoint(touch.pos - touch.lastPos)); }

void Dragger::OnTouchEnded(GameTouch& touch) {
    GameTouchable::OnTouchEnded(touch);
    if (_dragging) Snap();
}

void Dragger::OnTouchCancelled(GameTouch& touch) {
    GameTouchable::OnTouchCancelled(touch);
    if (_dragging) CancelDrag();
}

Draggable* Dragger::targetDraggable() {
    if (!_targetDraggable)
        if (eng::GameObject* target = targetObject()) _targetDraggable = target->GetComponent<Draggable>();
    return _targetDraggable.get();
}

bool Dragger::TargetAllowsDrag() {
    Draggable* d = targetDraggable();
    return d && d->AllowDrag();
}

void Dragger::StartDrag(eng::Vector3) {
    _snapping = false;
    _dragging = true;
    if (Draggable* d = targetDraggable()) d->StartDrag();
}

void Dragger::Snap() {
    _snapping = true;
    _dragging = false;
    if (Draggable* d = targetDraggable()) d->Snap();
}

void Dragger::EndSnapping() {
    _snapping = false;
    if (Draggable* d = targetDraggable()) d->EndSnapping();
}

ENG_REGISTER_TYPE(Dragger);
