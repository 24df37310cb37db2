/*
 * Maps the touch life cycle to StartDrag, Drag and then Snap or CancelDrag, which subclasses
 * extend with the real movement. Each base step sets the handle's flags first and then passes the
 * step on to the Draggable, while the start and the end also go to the NavManager. EndSnapping is
 * left to whoever finishes the settle. The glow is separate state, written to the materials only
 * when its value changes.
 */
#include "game/pieces/Dragger.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Draggable.h"
#include "game/pieces/Rotator.h"
#include "game/scene/GameScene.h"
#include "game/touch/GameTouch.h"

namespace {
eng::Vector3 ScreenPoint(eng::Vector2 p) { return {p.x, p.y, 0.0f}; }
} // namespace

void Dragger::Reflect(eng::TypeBuilder<Dragger>& t) {
    t.Base<GameTouchable>()
        .Field("_snapping", &Dragger::_snapping)
        .Field("_dragging", &Dragger::_dragging)
        .Field("_glowAmount", &Dragger::_glowAmount)
        .Field("glowingMatInstr", &Dragger::glowingMatInstr)
        .Field("extraGlowers", &Dragger::extraGlowers)
        .Field("customBlendParam", &Dragger::customBlendParam);
}

Dragger::Dragger() {
    // A handle claims every touch, tap or not, and keeps it when the tap ends.
    claimOnTouchBegan = true;
    claimOnTouchNotTap = true;
    releaseOnTouchNotTap = false;
}

void Dragger::OnTouchBegan(GameTouch& touch) {
    GameTouchable::OnTouchBegan(touch);
    // Starts at the first contact point and then catches up, so movement made before the claim is
    // not lost: a touch from x 100 now at 108 starts at 100 and drags by 8.
    StartDrag(ScreenPoint(touch.initialPos));
    eng::Vector2 moved = touch.pos - touch.initialPos;
    if (glm::dot(moved, moved) >= 1e-10f) Drag(ScreenPoint(touch.pos), ScreenPoint(moved));
}

void Dragger::OnTouchMoved(GameTouch& touch) { Drag(ScreenPoint(touch.pos), ScreenPoint(touch.pos - touch.lastPos)); }

void Dragger::OnTouchEnded(GameTouch& touch) {
    GameTouchable::OnTouchEnded(touch);
    // A start that a subclass refused leaves _dragging false, so there is nothing to settle.
    if (_dragging) Snap();
}

void Dragger::OnTouchCancelled(GameTouch& touch) {
    GameTouchable::OnTouchCancelled(touch);
    if (_dragging) CancelDrag();
}

Draggable* Dragger::targetDraggable() {
    // Until a Draggable is found, each call searches again.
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
    // A rotating piece opens its reconfiguration itself, when it starts to turn.
    if (!dynamic_cast<Rotator*>(this))
        if (NavManager* nav = GameScene::navManager()) nav->NotifyReconfigurationBegan(targetObject());
    // Draggable::StartDrag reports the move to navigation as well, so a piece with a Draggable is
    // announced twice; EndSnapping mirrors this with two ends.
    if (Draggable* d = targetDraggable()) d->StartDrag();
}

void Dragger::Snap() {
    _snapping = true;
    _dragging = false;
    if (Draggable* d = targetDraggable()) d->Snap();
}

void Dragger::EndSnapping() {
    _snapping = false;
    if (NavManager* nav = GameScene::navManager()) nav->NotifyReconfigurationEnded();
    if (Draggable* d = targetDraggable()) d->EndSnapping();
}

void Dragger::OnHover() {
    // Only raises the glow, so hovering never dims a handle still fading from full.
    if (_glowAmount < 0.5f) GlowHalf();
}

void Dragger::SetGlow(float value) {
    if (value == _glowAmount) return;
    _glowAmount = value;
    CheckBlendString();
    SetMaterialGlowValues(_glowAmount);
}

void Dragger::GlowDecrease() {
    if (_glowAmount == 0.0f) return;
    // From full glow the fade takes half a second; a frame of 0.1 s takes off 0.2, and the floor
    // stops it at exactly 0, where the early return applies.
    _glowAmount = std::max(_glowAmount - 2.0f * eng::Time::deltaTime(), 0.0f);
    CheckBlendString();
    SetMaterialGlowValues(_glowAmount);
}

void Dragger::CheckBlendString() {
    if (customBlendParam.empty()) customBlendParam = "_Blend";
}

void Dragger::SetMaterialGlowValues(float glowAmount) {
    auto write = [&](MaterialInstantiator* holder) {
        if (!holder) return;
        // Holders that are gone or have no material copy yet are skipped.
        if (const auto& copy = holder->instantiatedMaterial()) copy->SetFloat(customBlendParam, glowAmount);
    };
    write(glowingMatInstr.get());
    for (const auto& glower : extraGlowers) write(glower.get());
}

ENG_REGISTER_TYPE(Dragger);
