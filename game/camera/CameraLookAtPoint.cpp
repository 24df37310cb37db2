/*
 * Sends the camera to this point by placing the pan bounds at a derived camera position and having
 * the rig ease to the same place. Awake creates the child object that holds the position; Start
 * fills in whatever bounds, rig and animator are missing by searching around the main camera. Each
 * look-at goes through BeginLookAt. The routine forms then wait until the rig has stopped panning,
 * while the immediate form passes a duration of 0 and returns.
 */
#include "game/camera/CameraLookAtPoint.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/D.h"
#include "game/touch/TouchHandler.h"

void CameraLookAtPoint::Reflect(eng::TypeBuilder<CameraLookAtPoint>& t) {
    t.Base<GameTouchable>()
        .Field("panBounds", &CameraLookAtPoint::panBounds)
        .Field("panToDuration", &CameraLookAtPoint::panToDuration)
        .Field("cameraMode", &CameraLookAtPoint::cameraMode)
        .Field("panController", &CameraLookAtPoint::panController)
        .Target("LookAtWithZoomIn", &CameraLookAtPoint::LookAtWithZoomIn)
        .Target("LookAtWithZoomOut", &CameraLookAtPoint::LookAtWithZoomOut)
        .Target("LookAtWithZoomToDefault", &CameraLookAtPoint::LookAtWithZoomToDefault)
        .Target("LookAtWithZoomOutImmediate", &CameraLookAtPoint::LookAtWithZoomOutImmediate)
        .Target("WaitForZoomEnd", &CameraLookAtPoint::WaitForZoomEnd);
}

void CameraLookAtPoint::Awake() {
    // Only created here; its place depends on the bounds' direction, and the bounds may not be
    // known before Start.
    eng::GameObject* target = eng::World::Get().CreateObject("CamPosTarget", gameObject()->scene());
    target->transform()->SetParent(transform(), false);
    _camPosTarget = target;
}

void CameraLookAtPoint::Start() {
    eng::Camera* main = eng::Camera::main();
    if (main) {
        if (auto* hub = main->GetComponent<TouchHandler>()) hub->RegisterNonPhysicalTouchable(this);
        // Bounds assigned in the scene are kept. They are settled before the rig, because the
        // search for the rig begins at the bounds' parent.
        if (!panBounds)
            if (eng::Transform* parent = main->transform()->parent())
                panBounds = parent->gameObject()->GetComponentInChildren<CameraPanBounds>();
    }
    SetTargetPos();
    if (CameraPanBounds* b = panBounds.get()) {
        // The animator is known only by its interface, so the components are tested one by one and
        // the first live match is taken.
        for (auto& c : b->gameObject()->components())
            if (auto* mover = dynamic_cast<IPanBoundsMover*>(c.get()); mover && !c->IsDestroyed()) {
                _panMover = mover;
                break;
            }
        if (!panController)
            if (eng::Transform* parent = b->transform()->parent())
                panController = parent->gameObject()->GetComponentInChildren<CameraPanController>();
    }
}

void CameraLookAtPoint::SetTargetPos() {
    eng::GameObject* target = _camPosTarget.get();
    if (!target) return;
    const CameraPanBounds* b = panBounds.get();
    // A point at (4, 2, 0) with forward (0, 0, 1) puts the target at (4, 2, -30). Without bounds
    // the engine's default forward serves.
    const eng::Vector3 forward = b ? b->transform()->forward() : eng::math::Forward();
    target->transform()->SetPosition(transform()->position() - s_camDistanceFromTarget * forward);
}

// Reports once per point, so an action triggered again and again does not flood the log.
bool CameraLookAtPoint::Ready() {
    if (panBounds && panController && _camPosTarget) return true;
    if (!_reportedMissing) {
        _reportedMissing = true;
        D::Error("CameraLookAtPoint has no", !panBounds ? "pan bounds" : "camera rig", "to move and does nothing",
                 gameObject());
    }
    return false;
}

bool CameraLookAtPoint::BeginLookAt(Zoom zoom, float duration) {
    // Computed anew for each look-at, as the point or the bounds may have moved or turned since
    // Start.
    SetTargetPos();
    if (!Ready()) return false;
    const eng::Vector3 camPos = _camPosTarget->transform()->position();
    // The bounds jump to the destination before the ease begins, so when the rig arrives and
    // pull-back resumes, it is measured from the new place and not the old.
    panBounds->transform()->SetPosition(camPos);
    CameraPanController& rig = *panController;
    rig.SetLookAtPoint(this);
    // The mode must be set before the pan starts: the rig reads its near, far or default zoom from
    // the current mode.
    rig.SetMode(cameraMode);
    switch (zoom) {
    case Zoom::In: rig.StartPanWithZoomIn(camPos, duration); break;
    case Zoom::Out: rig.StartPanWithZoomOut(camPos, duration); break;
    case Zoom::Default: rig.StartPanWithZoomToDefault(camPos, duration); break;
    }
    return true;
}

eng::Routine CameraLookAtPoint::LookAt(Zoom zoom) {
    // Fast-forward is not consulted: the ease always starts.
    if (!BeginLookAt(zoom, panToDuration)) co_return;
    // The loop uses this local Ref and no member, and tests it every frame, so the wait ends if
    // the rig is destroyed. If the rig was already in place at the right zoom, no ease starts and
    // there is nothing to wait for.
    eng::Ref<CameraPanController> rig = panController;
    while (rig && rig->IsPanning()) co_yield eng::NextFrame{};
}

eng::Routine CameraLookAtPoint::LookAtWithZoomIn() { return LookAt(Zoom::In); }
eng::Routine CameraLookAtPoint::LookAtWithZoomOut() { return LookAt(Zoom::Out); }
eng::Routine CameraLookAtPoint::LookAtWithZoomToDefault() { return LookAt(Zoom::Default); }

void CameraLookAtPoint::LookAtWithZoomOutImmediate() { BeginLookAt(Zoom::Out, 0.0f); }

bool CameraLookAtPoint::moverSnapping() const {
    // Without an animator this is false, so WaitForZoomEnd ends at once and touches are declined.
    const IPanBoundsMover* mover = _panMover.get();
    return mover && mover->snapping();
}

eng::Routine CameraLookAtPoint::WaitForZoomEnd() {
    // The Ref is tested before each use of the object, so the wait ends if the point is destroyed
    // while the routine is suspended.
    eng::Ref<CameraLookAtPoint> self(this);
    while (self && self->moverSnapping()) co_yield eng::NextFrame{};
}

bool CameraLookAtPoint::AcceptTouch(GameTouch&) { return moverSnapping(); }

void CameraLookAtPoint::LookAtInEditor() {
    eng::Camera* main = eng::Camera::main();
    if (!main) return;
    // Uses the main camera's own direction, since the bounds reference may not be filled in
    // outside play.
    const eng::Vector3 pos = transform()->position() - s_camDistanceFromTarget * main->transform()->forward();
    main->transform()->SetPosition(pos);
    if (eng::Transform* parent = main->transform()->parent())
        if (auto* b = parent->gameObject()->GetComponentInChildren<CameraPanBounds>()) b->transform()->SetPosition(pos);
}

ENG_REGISTER_TYPE(CameraLookAtPoint);
