#pragma once
// The camera rig on the main orthographic camera: the touchable that owns
// every touch no UI element or level piece takes. Pinching (and, in
// landscape, the mouse wheel) zooms; in normal play a zoom is a peek that
// eases back to the default framing when the gesture ends. One finger holds
// the view still (in photo mode it pans); after a gesture the view drifts on
// with momentum and a rubber band pulls it back inside the pan bounds.
//
// View size is the camera's orthographic size; zoom = reference size / view size.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/camera/CameraPanBounds.h"
#include "game/scene/ICameraRig.h"
#include "game/touch/DragHistory.h"
#include "game/touch/Easer.h"
#include "game/touch/GameTouchable.h"
#include "game/touch/IEasingCurve.h"

namespace eng {
template <class T> class TypeBuilder;
class Camera;
}

class CameraLookAtPoint;
class GameTouch;
class TouchHandler;

class CameraPanController : public GameTouchable, public ICameraRig {
public:
    static void Reflect(eng::TypeBuilder<CameraPanController>& t);

    enum class Mode { Cinematic = 0, Pan = 1, Normal = 2, Fresco = 3 };

    struct ZoomInfo {
        float nearZoom = 1.0f;
        float defaultZoom = 1.0f;
        float farZoom = 1.0f;
    };

    CameraPanController();

    // ---- scene-set ----
    float mouseScrollWheelZoomSensitivity = 10.0f;
    float rubberBandAllowance = 0.3f;
    bool doubleTapToZoom = false;
    bool allowZoom = true;
    eng::Ref<CameraPanBounds> bounds;
    eng::Ref<IEasingCurve> panCurve;

    std::map<Mode, ZoomInfo> zoomModes;

    // ---- properties ----
    Mode mode() const { return _mode; }
    void SetMode(Mode m);
    CameraLookAtPoint* lookAtPoint() const { return _lookAtPoint.get(); }
    void SetLookAtPoint(CameraLookAtPoint* p);
    bool allowFreeZoom() const { return _allowFreeZoom; }
    void SetAllowFreeZoom(bool value);
    bool canActivateCameraMode() const { return _canActivateCameraMode; }
    float zoom() const;
    float visibleAspectRatio() const;
    float refViewSize() const { return _refViewSize; }
    float minViewSize() const { return _minViewSize; }
    float maxViewSize() const { return _maxViewSize; }
    float minCameraModeViewSize() const { return _minCameraModeViewSize; }
    const DragHistory& dragHistory() const { return _dragHistory; }
    int touchCount() const { return static_cast<int>(_touches.size()); }
    // Missing its camera, bounds or pan curve, the rig does nothing.
    bool inert() const { return _inert; }

    // ---- ICameraRig ----
    const eng::Vector2* PanBoundsSize() const override;
    bool AllowsFreeZoom() const override { return _allowFreeZoom; }
    void SetHasMouseWheelFocus(bool value) override { _hasMouseWheelFocus = value; }

    // ---- touchable ----
    bool AcceptTouch(GameTouch& touch) override;
    bool ReleaseOnTapEnded(GameTouch& touch) override;
    void OnTouchBegan(GameTouch& touch) override;
    void OnTouchEnded(GameTouch& touch) override;
    void OnTouchCancelled(GameTouch& touch) override;

    // ---- operations ----
    bool IsPanning() const { return _zoomSnapEaser.isRunning(); }
    void UpdateIsMouseWheelAllowed();
    void StartZoomSnap();
    void StartZoomSnapToCentre();
    void StartZoomIn(float duration);
    void StartZoomOut(float duration);
    void StartPanWithZoomIn(eng::Vector3 pos, float duration);
    void StartPanWithZoomOut(eng::Vector3 pos, float duration);
    void StartPanWithZoomToDefault(eng::Vector3 pos, float duration);
    // Action target; finishes at once, so fast-forward still starts the ease.
    void ZoomOut() { StartZoomOut(1.0f); }
    void DisableCameraZoom();
    void OnScreenSizeChanged();
    void UpdateZoomConstraints();
    eng::Camera* GetCameraComponent() const { return _camera.get(); }
    eng::Rect GetPanSpaceCamCentreBoundingRect() const;
    eng::Vector3 GetBoundedPosWithViewSize(eng::Vector3 viewCentre, float viewSize) const;
    eng::Vector3 GetMoveBackLS(eng::Vector2 boundsSize, eng::Vector3 posLS) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ZoomStep();
    void PanStep();
    void DragStep();
    void SettleStep();
    void DoRubberBanding(const eng::Matrix4x4& boundsToWorld, eng::Vector2 box);
    void StartDrag();
    void OnDoubleTap();
    void RemoveTouch(const GameTouch& touch);
    eng::Vector2 GetDragPos() const;
    eng::Vector3 ScreenToWorld(eng::Vector2 screen) const;
    // Starts the zoom ease towards `targetZoom`; the rig's local position
    // moves to `endLocal` meanwhile.
    void StartEase(float targetZoom, float duration, eng::Vector3 endLocal);
    void StartPanWithZoom(float targetZoom, eng::Vector3 pos, float duration);
    eng::Vector3 WorldToRigParent(eng::Vector3 world) const;
    const ZoomInfo& modeInfo() const;
    const ZoomInfo& normalInfo() const;
    float viewSize() const;

    std::vector<std::shared_ptr<GameTouch>> _touches;
    eng::Vector2 _dragBeginTouchPos{0.0f};
    eng::Vector3 _dragBeginWorldPos{0.0f};
    eng::Vector3 _dragBeginCamPos{0.0f};
    float _dragBeginTouchSeparation = 0.0f;
    float _dragBeginViewSize = 0.0f;
    float _minViewSize = 0.0f, _refViewSize = 0.0f, _maxViewSize = 0.0f;
    eng::Ref<CameraLookAtPoint> _lookAtPoint;
    bool _doRubberBanding = true;
    bool _allowFreeZoom = false;
    bool _allowMouseWheelZooming = false;
    bool _isMouseWheelZooming = false;
    bool _hasMouseWheelFocus = false;
    eng::Matrix4x4 _initialXform{1.0f};
    Easer _zoomSnapEaser;
    eng::Vector3 _zoomStartPos{0.0f}, _zoomEndPos{0.0f};
    float _lastMouseScrollTime = 0.0f;
    float _lastZoomViewSize = 0.0f;
    DragHistory _dragHistory;
    Mode _mode = Mode::Normal;
    eng::Rect _screenRect;
    bool _canActivateCameraMode = false;
    float _minCameraModeViewSize = 0.0f;
    eng::Ref<eng::Camera> _camera;
    eng::Ref<TouchHandler> _touchHandler;
    bool _inert = false;
};
