/*
 * Turns a touch on the totem into the dragging flag and target point that TotemPole steers by.
 * StartDrag records how far the finger is from the totem on screen, Drag follows the finger, and
 * Update passes the corrected point on while the drag lasts. Each way of ending goes through
 * EndDrag, and a cancelled one also stops the totem.
 */
#include "game/totem/TotemPoleInput.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/scene/GameScene.h"
#include "game/totem/TotemPole.h"

void TotemPoleInput::Reflect(eng::TypeBuilder<TotemPoleInput>& t) {
    t.Base<Dragger>().Field("pole", &TotemPoleInput::pole);
}

TotemPoleInput::TotemPoleInput() {
    claimOnTouchBegan = true;
    claimOnTouchNotTap = true;
    releaseOnTouchNotTap = false;
}

eng::GameObject* TotemPoleInput::targetObject() { return gameObject(); }

void TotemPoleInput::StartDrag(eng::Vector3 position) {
    const eng::Camera* camera = eng::Camera::main();
    TotemPole* totem = pole.get();
    // Keeps the totem from jumping to the finger: with the totem at x 300 and the touch at 320 the
    // offset is -20, so a finger at 400 aims for 380.
    touchOffset = camera && totem ? camera->WorldToScreenPoint(totem->transform()->position()) - position : eng::Vector3(0.0f);
    lastTouchPos = position;
    dragActive = true;
    _dragging = true;
    _snapping = false;
}

void TotemPoleInput::Drag(eng::Vector3 position, eng::Vector3 delta) {
    if (dragActive) lastTouchPos = position + delta;
}

void TotemPoleInput::EndDrag() {
    dragActive = false;
    _dragging = false;
    if (TotemPole* totem = pole.get()) totem->dragging = false;
}

void TotemPoleInput::OnTouchEnded(GameTouch& touch) {
    GameTouchable::OnTouchEnded(touch);
    EndDrag();
}

void TotemPoleInput::OnTouchCancelled(GameTouch& touch) {
    GameTouchable::OnTouchCancelled(touch);
    EndDrag();
    if (TotemPole* totem = pole.get()) totem->Stop();
}

void TotemPoleInput::CancelDrag() {
    Snap();
    // The totem has no piece to settle, so nothing would end the snap.
    _snapping = false;
    EndDrag();
    if (TotemPole* totem = pole.get()) totem->Stop();
}

void TotemPoleInput::Update() {
    TotemPole* totem = pole.get();
    // Written on each update, so a Stop() by the totem during a drag holds only until here.
    if (totem) totem->dragging = dragActive;
    if (dragActive) {
        if (totem) totem->SetTargetPanSpacePos(GameScene::ScreenToPanPoint(lastTouchPos + touchOffset, eng::Camera::main()));
        GlowFull();
    } else if (_hoverActive) {
        GlowHalf();
    } else {
        GlowDecrease();
    }
    // A hover has to be signalled again before the next update, or the glow starts to fade.
    _hoverActive = false;
}

ENG_REGISTER_TYPE(TotemPoleInput);
