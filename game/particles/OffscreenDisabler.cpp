/*
 * Turns a target object on or off by testing its box against the camera's view, both as rectangles
 * in pan space. Start projects the box once into a rectangle; LateUpdate only slides that
 * rectangle along with the object and compares it with the pan bounds. Turning or scaling the
 * object after Start therefore does not change the rectangle's size.
 */
#include "game/particles/OffscreenDisabler.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraPanBounds.h"
#include "game/camera/CameraPanController.h"
#include "game/core/D.h"
#include "game/scene/GameScene.h"

void OffscreenDisabler::Reflect(eng::TypeBuilder<OffscreenDisabler>& t) {
    t.Base<eng::Behaviour>()
        .Field("size", &OffscreenDisabler::size)
        .Field("offset", &OffscreenDisabler::offset)
        .Field("target", &OffscreenDisabler::target)
        .Field("_isVisible", &OffscreenDisabler::_isVisible);
}

bool OffscreenDisabler::Overlaps(const eng::Rect& a, const eng::Rect& b) {
    // The comparisons are strict: spans 0 to 1 and 1 to 2 share an edge and do not overlap.
    return a.xMax() > b.xMin() && a.xMin() < b.xMax() && a.yMax() > b.yMin() && a.yMin() < b.yMax();
}

void OffscreenDisabler::Start() {
    if (!target) target = transform();
    if (eng::Camera* main = eng::Camera::main()) _panController = main->GetComponent<CameraPanController>();
    if (!_panController) D::Error("OffscreenDisabler on", gameObject()->name(), ": the main camera has no pan controller", gameObject());
    eng::Vector2 lo(0.0f), hi(0.0f);
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the side on each axis, so i = 5 gives +x, -y, +z and the
        // loop visits all eight corners.
        const eng::Vector3 corner = offset + eng::Vector3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                                          (i & 4) ? 0.5f : -0.5f) * size;
        const eng::Vector3 pan = GameScene::WorldToPanPoint(transform()->TransformPoint(corner));
        const eng::Vector2 p(pan.x, pan.y);
        // The first corner seeds both limits; otherwise the zero start values would stretch the
        // rectangle to the pan-space origin.
        lo = first ? p : glm::min(lo, p);
        hi = first ? p : glm::max(hi, p);
        first = false;
    }
    _panSpaceRect = eng::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    _panSpaceOrigin = GameScene::WorldToPanPoint(transform()->position());
}

void OffscreenDisabler::LateUpdate() {
    const eng::Vector3 origin = GameScene::WorldToPanPoint(transform()->position());
    // Adding just the movement since the last frame needs _panSpaceOrigin updated right after, or
    // the same step would be counted again.
    _panSpaceRect.x += origin.x - _panSpaceOrigin.x;
    _panSpaceRect.y += origin.y - _panSpaceOrigin.y;
    _panSpaceOrigin = origin;

    CameraPanController* rig = _panController.get();
    CameraPanBounds* bounds = rig ? rig->bounds.get() : nullptr;
    // With no rig or bounds there is no view to test, so the target keeps its state.
    if (!bounds) return;
    // Zoomed in, the view is the bounds' rectangle where the bounds stand; else it follows the rig.
    const eng::Transform* centre = rig->zoom() > 1.0f ? bounds->transform() : rig->transform();
    const eng::Vector3 c = GameScene::WorldToPanPoint(centre->position());
    const eng::Vector2 s = bounds->size;
    const eng::Rect view{c.x - s.x * 0.5f, c.y - s.y * 0.5f, s.x, s.y};
    _isVisible = Overlaps(_panSpaceRect, view);
    eng::GameObject* go = target ? target->gameObject() : nullptr;
    // The comparison with activeSelf avoids needless calls, and also undoes a change made
    // elsewhere at the next LateUpdate.
    if (go && go->activeSelf() != _isVisible) go->SetActive(_isVisible);
}

ENG_REGISTER_TYPE(OffscreenDisabler);
