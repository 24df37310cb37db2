#pragma once
// A point of the level the camera can travel to. Its actions move the pan
// bounds there and ease the camera rig to it while changing the rig's mode
// and zoom. While the bounds' animator snaps, the point swallows taps: as a
// non-physical touchable it wins every touch test at distance 0 and does
// nothing with the touches it wins.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "game/camera/CameraPanBounds.h"
#include "game/camera/CameraPanController.h"
#include "game/camera/IPanBoundsMover.h"
#include "game/touch/GameTouchable.h"

namespace eng { template <class T> class TypeBuilder; }

class CameraLookAtPoint : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<CameraLookAtPoint>& t);

    static constexpr const char* s_iconTexture = "GizmoLookAt";
    // How far behind the point, along the bounds' forward direction, the camera stands.
    static constexpr float s_camDistanceFromTarget = 30.0f;

    eng::Ref<CameraPanBounds> panBounds;
    float panToDuration = 2.0f;
    CameraPanController::Mode cameraMode = CameraPanController::Mode::Pan;
    eng::Ref<CameraPanController> panController;

    // ---- action targets ----
    eng::Routine LookAtWithZoomIn();
    eng::Routine LookAtWithZoomOut();
    eng::Routine LookAtWithZoomToDefault();
    void LookAtWithZoomOutImmediate();
    eng::Routine WaitForZoomEnd();

    // Puts "CamPosTarget" 30 units back along the view from the point.
    void SetTargetPos();
    // Authoring: puts the main camera and the pan bounds at this point's camera position.
    void LookAtInEditor();

    bool AcceptTouch(GameTouch& touch) override;

    eng::GameObject* camPosTarget() const { return _camPosTarget.get(); }

    void Awake() override;
    void Start() override;

private:
    enum class Zoom { In, Out, Default };
    // The first step of a look-at: false (and one error) without bounds or rig.
    bool BeginLookAt(Zoom zoom, float duration);
    eng::Routine LookAt(Zoom zoom);
    bool moverSnapping() const;
    bool Ready();

    eng::Ref<eng::GameObject> _camPosTarget;
    eng::Ref<IPanBoundsMover> _panMover;
    bool _reportedMissing = false;
};
