/*
 * Drags totem cubes through proxy objects, where the proxy that gets the touch may steer a
 * different cube. OnTouchBegan selects the nearest proxy, OnTouchMoved only stores the finger's
 * position, and Update turns it into a pan-space target for the selected cube. If that cube cannot
 * follow the pull, Update may hand the drag to a cube beneath or blocking it. The cube's dragging
 * flag is shared state: the steering proxy writes it, and each proxy reads its own cube's flag to
 * choose the glow.
 */
#include "game/totem/TotemCubeProxy.h"

#include <cfloat>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/character/WalkerSceneLinks.h"
#include "game/nav/NavBrushComponent.h"
#include "game/scene/GameScene.h"
#include "game/touch/GameTouch.h"
#include "game/totem/TotemPole.h"
#include "game/totem/TotemPoleInput.h"

using eng::Vector3;

namespace {

Vector3 ScreenPointOf(const eng::Component* c) {
    const eng::Camera* camera = eng::Camera::main();
    return camera ? camera->WorldToScreenPoint(c->transform()->position()) : Vector3(0.0f);
}

} // namespace

void TotemCubeProxy::Reflect(eng::TypeBuilder<TotemCubeProxy>& t) {
    t.Base<GameTouchable>().Field("totemCube", &TotemCubeProxy::totemCube);
}

void TotemCubeProxy::Start() {
    _allCubes.clear();
    // The list is taken once, so a proxy created after this point cannot be picked by this one.
    for (TotemCubeProxy* proxy : eng::FindObjectsOfType<TotemCubeProxy>()) _allCubes.emplace_back(proxy);
    if (!totemCube) {
        eng::Transform* parent = transform()->parent();
        if (parent) totemCube = parent->gameObject()->GetComponent<TotemPole>();
        if (TotemPole* cube = totemCube.get()) {
            _totemPoleInput = cube->gameObject()->GetComponent<TotemPoleInput>();
            // The cube is dragged through its proxy; its own handle only glows.
            if (TotemPoleInput* input = _totemPoleInput.get()) input->SetEnabled(false);
        }
    }
}

// Compares positions in pan space and sets no distance limit, so a touch selects some cube
// whenever a proxy exists. Squared distances are enough for the comparison, and on a tie the
// earlier proxy in the list wins.
TotemCubeProxy* TotemCubeProxy::PickCube(Vector3 screenPoint) const {
    const Vector3 q = GameScene::ScreenToPanPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f), eng::Camera::main());
    TotemCubeProxy* best = nullptr;
    float bestDistance = FLT_MAX;
    for (const auto& ref : _allCubes) {
        TotemCubeProxy* proxy = ref.get();
        if (!proxy) continue;
        const Vector3 p = GameScene::WorldToPanPoint(proxy->transform()->position());
        const float dx = p.x - q.x, dy = p.y - q.y;
        const float d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = proxy;
        }
    }
    return best;
}

TotemPole* TotemCubeProxy::SelectedCube() const {
    const TotemCubeProxy* selected = _selectedProxy.get();
    return selected ? selected->totemCube.get() : nullptr;
}

void TotemCubeProxy::OnTouchBegan(GameTouch& touch) {
    GameTouchable::OnTouchBegan(touch);
    _selectedProxy = PickCube(Vector3(touch.initialPos.x, touch.initialPos.y, 0.0f));
    lastTouchPos = Vector3(touch.initialPos.x, touch.initialPos.y, 0.0f);
    TotemPole* cube = SelectedCube();
    // Keeps the cube from jumping to the finger. With the cube at (210, 300) and the touch at
    // (200, 290) the offset is (10, 10), so moving the finger to (250, 290) aims at (260, 300).
    touchOffset = cube ? ScreenPointOf(cube) - lastTouchPos : Vector3(0.0f);
    // Without a cube to drag the touch moves nothing.
    dragActive = cube != nullptr;
    // Remembers where the cube stood, so Update can tell whether it has set out for another brush.
    _initialBrush = cube ? cube->lastValidBrush() : nullptr;
}

void TotemCubeProxy::OnTouchMoved(GameTouch& touch) {
    GameTouchable::OnTouchMoved(touch);
    if (dragActive) lastTouchPos = Vector3(touch.pos.x, touch.pos.y, 0.0f);
}

void TotemCubeProxy::EndDrag() {
    dragActive = false;
    // Needs the selection to be still in place, which is why the callers clear _selectedProxy
    // afterwards.
    if (TotemPole* cube = SelectedCube()) cube->dragging = false;
}

void TotemCubeProxy::OnTouchEnded(GameTouch& touch) {
    GameTouchable::OnTouchEnded(touch);
    EndDrag();
    _selectedProxy = nullptr;
}

void TotemCubeProxy::OnTouchCancelled(GameTouch& touch) {
    GameTouchable::OnTouchCancelled(touch);
    EndDrag();
    // A cancelled touch also stops the cube, while a touch that ends normally makes no such call.
    if (TotemPole* cube = SelectedCube()) cube->Stop();
    _selectedProxy = nullptr;
}

void TotemCubeProxy::OnHover() {
    if (TotemPoleInput* input = _totemPoleInput.get()) input->GlowHalf();
}

TotemCubeProxy* TotemCubeProxy::ProxyOf(const TotemPole* totem) {
    return totem ? totem->gameObject()->GetComponentInChildren<TotemCubeProxy>() : nullptr;
}

// Tries the totem whose brush the cube stands on first, then the totem that blocks it. The cube
// must not be null; the result is null if neither has a proxy.
TotemCubeProxy* TotemCubeProxy::CubeToHandDownTo(TotemPole* cube) const {
    if (NavBrushComponent* standing = cube->lastValidBrush())
        if (TotemPole* below = standing->gameObject()->GetComponentInParent<TotemPole>())
            if (below != cube)
                if (TotemCubeProxy* proxy = ProxyOf(below)) return proxy;
    BaseLocomotion* blocker = cube->blocker();
    // The IsTotem test has to come first, as the static cast does no check of its own.
    if (blocker && WalkerSceneLinks::IsTotem(blocker)) return ProxyOf(static_cast<TotemPole*>(blocker));
    return nullptr;
}

void TotemCubeProxy::Update() {
    if (TotemPole* cube = SelectedCube()) {
        cube->dragging = dragActive;
        const Vector3 target = GameScene::ScreenToPanPoint(lastTouchPos + touchOffset, eng::Camera::main());
        cube->SetTargetPanSpacePos(target);
        // After a handover the count is 2. The next frame lowers it to 1 and skips the test, and
        // the frame after reaches 0 and may hand over again, so the new cube has time to react.
        if (_reselectCooldown > 0) --_reselectCooldown;
        if (_initialBrush.get() != cube->targetBrush()) {
            // The cube has set out: the drag stays with it.
            _initialBrush = nullptr;
        } else if (_reselectCooldown <= 0) {
            const Vector3 pan = GameScene::WorldToPanPoint(cube->transform()->position());
            const Vector3 pull(target.x - pan.x, target.y - pan.y, 0.0f);
            // A pull of 0.1 or less is ignored, so a finger resting near the cube does not pass
            // the drag on.
            if (glm::length(pull) > 0.1f && !cube->CanMoveInPanSpaceDirection(pull)) {
                if (TotemCubeProxy* next = CubeToHandDownTo(cube); next && next->totemCube) {
                    // From the next frame on only the new cube's flag is written, so the old one
                    // would otherwise stay marked as dragged.
                    cube->dragging = false;
                    // Shifts the target by the distance between the cubes so the pull stays equal.
                    // With the finger at y 420, offset 10 and cubes at 400 and 300, the target
                    // goes from 430 to 330, which is 30 above the cube each time.
                    touchOffset += ScreenPointOf(next->totemCube.get()) - ScreenPointOf(cube);
                    _selectedProxy = next;
                    _initialBrush = next->totemCube->lastValidBrush();
                    _reselectCooldown = 2;
                }
            }
        }
    }
    if (TotemPoleInput* input = _totemPoleInput.get()) {
        TotemPole* own = totemCube.get();
        // The flag may have been set by another proxy, so the cube being dragged glows whichever
        // proxy received the touch.
        if (own && own->dragging) input->GlowFull();
        else input->GlowDecrease();
    }
}

ENG_REGISTER_TYPE(TotemCubeProxy);
