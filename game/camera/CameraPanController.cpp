/*
 * Pans and zooms an orthographic camera within its bounds, driven by held touches, the mouse wheel
 * and timed eases. Each frame Update settles the mode, ZoomStep then fixes the view size, and
 * PanStep moves the camera using that size, so their order matters. All eases share one easer and
 * one pair of start and end positions, so a new ease replaces the running one. Zoom is the
 * reference size divided by the view size: a larger zoom means a smaller view.
 */
#include "game/camera/CameraPanBounds.h"
#include "game/camera/CameraPanController.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/reflect/Enum.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/camera/CameraLookAtPoint.h"
#include "game/core/D.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/scene/GameScene.h"
#include "game/touch/GameTouch.h"
#include "game/touch/TouchHandler.h"

using eng::Vector2;
using eng::Vector3;
using eng::math::Clamp;

namespace {
// 1 / 1.05 in single precision.
constexpr float kNormalFarZoom = 1.0f / 1.05f;
// Two fingers closer than this (pixels) give no usable separation.
constexpr float kMinPinchSeparation = 1e-3f;
} // namespace

ENG_REGISTER_ENUM(CameraPanController::Mode, {{"Cinematic", CameraPanController::Mode::Cinematic},
                                              {"Pan", CameraPanController::Mode::Pan},
                                              {"Normal", CameraPanController::Mode::Normal},
                                              {"Fresco", CameraPanController::Mode::Fresco}});

void CameraPanController::Reflect(eng::TypeBuilder<CameraPanController>& t) {
    t.Base<GameTouchable>()
        .Field("mouseScrollWheelZoomSensitivity", &CameraPanController::mouseScrollWheelZoomSensitivity)
        .Field("rubberBandAllowance", &CameraPanController::rubberBandAllowance)
        .Field("doubleTapToZoom", &CameraPanController::doubleTapToZoom)
        .Field("allowZoom", &CameraPanController::allowZoom)
        .Field("bounds", &CameraPanController::bounds)
        .Field("panCurve", &CameraPanController::panCurve)
        .Target("ZoomOut", &CameraPanController::ZoomOut)
        .Target("DisableCameraZoom", &CameraPanController::DisableCameraZoom);
}

CameraPanController::CameraPanController() {
    claimOnTouchBegan = true;
    claimOnTouchNotTap = true;
    releaseOnTouchNotTap = false;
}

// ---- properties ----------------------------------------------------------------

void CameraPanController::SetMode(Mode m) {
    _mode = m;
    // The limits derive from the mode, so both change together. The camera's size is left alone
    // until the next ZoomStep clamps it.
    UpdateZoomConstraints();
}

void CameraPanController::SetLookAtPoint(CameraLookAtPoint* p) { _lookAtPoint = p; }

void CameraPanController::SetAllowFreeZoom(bool value) {
    if (!value) {
        // The view may be closer than the mode's own limits permit, so leaving free zoom starts an
        // ease back to the default zoom.
        StartZoomSnap();
        _canActivateCameraMode = false;
    }
    _allowFreeZoom = value;
}

float CameraPanController::viewSize() const {
    const eng::Camera* cam = _camera.get();
    return cam ? cam->orthographicSize : _refViewSize;
}

float CameraPanController::zoom() const {
    const float v = viewSize();
    // A reference of 12 and a view size of 6 give zoom 2.
    return v > 0.0f ? _refViewSize / v : 1.0f;
}

float CameraPanController::visibleAspectRatio() const {
    const eng::Camera* cam = _camera.get();
    const float aspect = cam ? cam->aspect() : 1.0f;
    return std::min(aspect, CameraAspectController::MaxVisibleAspectRatio);
}

const eng::Vector2* CameraPanController::PanBoundsSize() const {
    const CameraPanBounds* b = bounds.get();
    return b ? &b->size : nullptr;
}

const CameraPanController::ZoomInfo& CameraPanController::modeInfo() const {
    static const ZoomInfo kIdentity;
    auto it = zoomModes.find(_mode);
    return it != zoomModes.end() ? it->second : kIdentity;
}

// The Normal entry whatever the current mode, since DragStep's side limit is based on it. The
// fallback is static because a reference to it is returned.
const CameraPanController::ZoomInfo& CameraPanController::normalInfo() const {
    static const ZoomInfo kNormal{2.0f, 1.0f, kNormalFarZoom};
    auto it = zoomModes.find(Mode::Normal);
    return it != zoomModes.end() ? it->second : kNormal;
}

// ---- lifecycle ----------------------------------------------------------------------

void CameraPanController::Awake() {
    const float normalDefault = 1.0f;
    // Each entry lists near, default and far zoom. With a reference of 12, Normal lets the view
    // size run from 12 / 2 = 6 to 12 * 1.05 = 12.6, while Pan's three equal values pin it at 12.
    zoomModes[Mode::Normal] = {2.0f, normalDefault, kNormalFarZoom};
    zoomModes[Mode::Cinematic] = {2.0f, normalDefault, kNormalFarZoom};
    zoomModes[Mode::Pan] = {normalDefault, normalDefault, normalDefault};
    zoomModes[Mode::Fresco] = {normalDefault, normalDefault, 0.8f};
    _camera = GetComponent<eng::Camera>();
    if (!_camera || !bounds || !panCurve) {
        // One error; the rig then stays inert rather than guess.
        D::Error("CameraPanController has no", !_camera ? "camera" : !bounds ? "bounds" : "panCurve",
                 "and does nothing", gameObject());
        _inert = true;
    }
    if (IEasingCurve* curve = panCurve.get()) _zoomSnapEaser.curve = curve->EasingCurve();
    // The camera's size at this moment becomes zoom 1. It must be read before SetMode below, which
    // derives the limits from it.
    _refViewSize = _lastZoomViewSize = viewSize();
    _initialXform = transform()->localToWorldMatrix();
    _screenRect = eng::Rect{0.0f, 0.0f, static_cast<float>(eng::Screen::width()),
                            static_cast<float>(eng::Screen::height())};
    SetMode(Mode::Normal);
}

void CameraPanController::Start() {
    if (GameScene* root = GameScene::instance())
        _touchHandler = root->gameObject()->GetComponentInChildren<TouchHandler>();
    if (!_touchHandler) _touchHandler = GetComponent<TouchHandler>();
    UpdateIsMouseWheelAllowed();
}

void CameraPanController::UpdateIsMouseWheelAllowed() { _allowMouseWheelZooming = OrientationOverrideManager::IsLandscape(); }

// Zoom divides the reference, so the far zoom gives the largest size and the near zoom the
// smallest. With a reference of 12 in Normal: maximum 12.6, minimum 6, and under free zoom a
// minimum of 12.6 / 3 = 4.2.
void CameraPanController::UpdateZoomConstraints() {
    const ZoomInfo& info = modeInfo();
    _maxViewSize = _refViewSize / info.farZoom;
    _minViewSize = _refViewSize / info.nearZoom;
    _minCameraModeViewSize = _refViewSize / (info.farZoom * 3.0f);
}

void CameraPanController::OnScreenSizeChanged() {
    // The reference changes first, as the limits are computed from it. Any zoom in progress is
    // dropped: the camera returns to the reference size, and _lastZoomViewSize follows so that
    // free zoom does not restore the old one.
    _refViewSize = CameraAspectController::CalculateReferenceOrthographicSize();
    if (eng::Camera* cam = _camera.get()) cam->orthographicSize = _refViewSize;
    _lastZoomViewSize = _refViewSize;
    UpdateZoomConstraints();
    _screenRect = eng::Rect{0.0f, 0.0f, static_cast<float>(eng::Screen::width()),
                            static_cast<float>(eng::Screen::height())};
    if (CameraPanBounds* b = bounds.get()) b->OnScreenSizeChanged();
    UpdateIsMouseWheelAllowed();
}

// Goes further than SetAllowFreeZoom(false): with allowZoom down, the wheel, the double tap and a
// second finger are refused from now on.
void CameraPanController::DisableCameraZoom() {
    allowZoom = false;
    StartZoomSnap();
    _canActivateCameraMode = false;
    _allowFreeZoom = false;
}

// ---- every frame ----------------------------------------------------------------------

void CameraPanController::Update() {
    if (!isEnabled || _inert || !_camera || !bounds) return;
    // Pan mode lasts only as long as its ease. Afterwards the rig returns to Normal and eases from
    // the pan's zoom to Normal's default, or stays put if it is already there.
    if (!IsPanning() && _mode == Mode::Pan) {
        SetMode(Mode::Normal);
        StartZoomSnap();
    }
    // Evaluated after the mode change above, because it depends on the mode.
    _doRubberBanding = !IsPanning() && _mode == Mode::Normal;
    ZoomStep();
    PanStep();
}

// Collects a wanted size in v, where a later source overrides an earlier one: wheel, then pinch,
// then ease. Nothing reaches the camera until the clamp at the end.
void CameraPanController::ZoomStep() {
    eng::Camera& cam = *_camera;
    const float now = eng::Time::time();
    float v = cam.orthographicSize;

    if (_allowMouseWheelZooming) {
        if (allowZoom && _hasMouseWheelFocus) {
            const Vector3 mouse = eng::Input::mousePosition();
            const float axis = eng::Input::GetAxis("Mouse ScrollWheel");
            if (_screenRect.Contains(Vector2(mouse.x, mouse.y)) && axis != 0.0f) {
                // A positive axis shrinks the view, which zooms in.
                v = cam.orthographicSize - axis * mouseScrollWheelZoomSensitivity;
                _lastMouseScrollTime = now;
                _lastZoomViewSize = v;
                if (!_isMouseWheelZooming) {
                    // The world point under the cursor is taken at the first notch, while the
                    // camera still has its old size; DragStep then holds that point under the
                    // cursor as the view changes.
                    _dragBeginWorldPos = ScreenToWorld(Vector2(mouse.x, mouse.y));
                    _isMouseWheelZooming = true;
                }
            }
        } else {
            _isMouseWheelZooming = false;
        }
    }

    if (_touches.size() == 2) {
        const float separation = glm::length(_touches[0]->pos - _touches[1]->pos);
        if (_dragBeginTouchSeparation < kMinPinchSeparation) {
            // Two fingers that began on one pixel give no scale to pinch by:
            // the pinch starts afresh once they are apart.
            if (separation >= kMinPinchSeparation) StartDrag();
        } else if (separation >= kMinPinchSeparation) {
            // Measured from the start of the pinch and not from the last frame, so errors do not
            // add up. Fingers 100 pixels apart at size 12 that spread to 200 give 12 * 100 / 200 =
            // 6.
            v = _dragBeginViewSize * _dragBeginTouchSeparation / separation;
            _lastZoomViewSize = v;
        }
    }

    // A wheel has no release, so a pause stands for the end of the gesture: after a last scroll at
    // 5.0, the snap back starts between 5.2 and 5.3. Under free zoom there is no pause and no
    // snap.
    const float wait = _allowFreeZoom ? 0.0f : 0.2f;
    const float sinceScroll = now - _lastMouseScrollTime;
    // A wheel never used (time 0) ends no gesture, however early in the run.
    if (_lastMouseScrollTime != 0.0f && wait < sinceScroll && sinceScroll < wait + 0.1f && !IsPanning()) {
        _isMouseWheelZooming = false;
        if (!_allowFreeZoom) StartZoomSnap();
    }

    if (IsPanning()) {
        float tau = _zoomSnapEaser.timeParam();
        const float z = _zoomSnapEaser.value();
        // Time and value were read before End, so the last frame of the ease still applies its
        // final position and zoom.
        if (tau >= 1.0f) {
            _zoomSnapEaser.End();
            tau = 1.0f;
        }
        float c = eng::math::Clamp01(tau);
        if (_zoomSnapEaser.curve) c = _zoomSnapEaser.curve->Evaluate(c);
        // The position follows the curve evaluated here, while the zoom uses the easer's own
        // value. It is the zoom that is interpolated, and the view size is derived from it.
        transform()->SetLocalPosition(_zoomStartPos + (_zoomEndPos - _zoomStartPos) * c);
        if (z > 0.0f) v = _refViewSize / z;
    }

    // The camera's size is where v begins next frame, so a non-finite value written once would
    // stay.
    if (!std::isfinite(v)) v = cam.orthographicSize;
    if (_allowFreeZoom) {
        // Uses the last wheel or pinch size in place of v, with the wider limits of free zoom.
        cam.orthographicSize = Clamp(_lastZoomViewSize, _minCameraModeViewSize, _maxViewSize);
    } else {
        cam.orthographicSize = Clamp(v, _minViewSize, _maxViewSize);
        _lastZoomViewSize = cam.orthographicSize;
        // Needs a view at least a tenth of the way in from the far limit: between 12.6 and 6 that
        // is a size below 12.6 - 0.66 = 11.94, reached by wheel or pinch and not by an ease.
        _canActivateCameraMode = _mode == Mode::Normal &&
                                 cam.orthographicSize < _maxViewSize + (_minViewSize - _maxViewSize) * 0.1f &&
                                 !IsPanning() && (_lastMouseScrollTime != 0.0f || _touches.size() == 2);
    }
}

void CameraPanController::PanStep() {
    if (!_touches.empty() || _isMouseWheelZooming) DragStep();
    else SettleStep();
}

void CameraPanController::DragStep() {
    // A drag would fight the ease for the camera's position, so the hub is told to cancel its
    // touches and nothing moves here.
    if (IsPanning() || _mode != Mode::Normal) {
        if (TouchHandler* hub = _touchHandler.get()) hub->CancelTouches();
        return;
    }
    eng::Transform* t = transform();
    Vector2 p;
    if (_isMouseWheelZooming) {
        const Vector3 mouse = eng::Input::mousePosition();
        p = Vector2(mouse.x, mouse.y);
    } else {
        p = GetDragPos();
    }
    const Vector3 w = ScreenToWorld(p);
    // Shifts the camera against the drift so that the grabbed point returns under the finger:
    // grabbed at x = 3 with x = 5 now there, the camera moves by -2.
    t->SetPosition(t->position() - (w - _dragBeginWorldPos));

    CameraPanBounds& b = *bounds;
    const float v = viewSize();
    const float viewWidth = visibleAspectRatio() * 2.0f * v;
    // When the view is wider than the bounds, the view's own size takes their place, so the width
    // alone causes no pull.
    const Vector2 box = b.size.x > viewWidth ? b.size : Vector2(viewWidth, 2.0f * v);
    DoRubberBanding(b.transform()->localToWorldMatrix(), box);

    // The view's side edges stay within those of the widest far-zoom view at 7/3.
    const ZoomInfo& normal = normalInfo();
    // With bounds 24 high and far zoom 1 / 1.05, the widest half-width is 0.5 * 1.05 * 24 * 7/3 =
    // 29.4. At aspect 2 and view size 12 half the view is 24, leaving 5.4 to either side; at size
    // 6 it leaves 17.4.
    const float limit = 0.5f * (normal.defaultZoom / normal.farZoom) * b.size.y * CameraAspectController::MaxVisibleAspectRatio -
                        0.5f * viewWidth;
    Vector3 local = b.transform()->InverseTransformPoint(t->position());
    // A view wider than that allows gives -limit > limit; the clamp then holds -limit.
    local.x = Clamp(local.x, -limit, limit);
    t->SetPosition(b.transform()->TransformPoint(local));

    // Recorded after the limits, so the momentum comes from the movement that really took place,
    // and in local coordinates, as SettleStep applies it to the local position.
    _dragHistory.AddDatum(eng::Time::time(), t->localPosition());
}

// Takes back part of the overshoot so that the drag feels elastic. With one finger b * allowance /
// (b + allowance) is left: for an allowance of 1, an overshoot of 1 leaves 0.5 and one of 3 leaves
// 0.75, so it never reaches the allowance. With two fingers only a fifth of that remains. An
// overshoot of 0.02 or less is removed entirely.
void CameraPanController::DoRubberBanding(const eng::Matrix4x4& boundsToWorld, Vector2 box) {
    eng::Transform* t = transform();
    const eng::Matrix4x4 worldToBounds = glm::inverse(boundsToWorld);
    const Vector3 p = Vector3(worldToBounds * glm::vec4(t->position(), 1.0f));
    const Vector3 mb = GetMoveBackLS(box, p);
    const float b = glm::length(mb);
    const float allowance = rubberBandAllowance * viewSize();
    const float c = (b <= 0.02f || allowance <= 0.0f) ? 0.0f : 1.0f / (b / allowance + 1.0f);
    const float f = _touches.size() < 2 ? 1.0f - c : 1.0f - 0.2f * c;
    // The w of 0 transforms this as a direction, without the bounds' translation; the position
    // above uses 1.
    const Vector3 move = Vector3(boundsToWorld * glm::vec4(mb * f, 0.0f));
    if (glm::length(move) < 0.001f) return;
    t->SetPosition(t->position() + move);
}

// Runs when nothing is held: the camera glides on with fading momentum and, in Normal mode without
// an ease, is drawn back inside the bounds.
void CameraPanController::SettleStep() {
    eng::Transform* t = transform();
    const float dt = eng::Time::deltaTime();
    _dragHistory.DecayMomentum(dt);
    t->SetLocalPosition(t->localPosition() + _dragHistory.momentum() * dt);
    if (!_doRubberBanding) return;
    const CameraPanBounds& b = *bounds;
    const Vector3 boundsLocal = b.transform()->localPosition();
    // Rig and bounds share a parent, so subtracting local positions is enough; rotation and scale
    // of the bounds themselves do not enter.
    const Vector3 q = t->localPosition() - boundsLocal;
    const Vector3 mb = GetMoveBackLS(b.size, q);
    const float d = glm::length(mb);
    const float allowance = rubberBandAllowance * viewSize();
    const float k = allowance > 0.0f ? d / allowance : 0.0f;
    // Farther out than the allowance, momentum would keep working against the pull, so it is
    // dropped.
    if (k > 1.0f) _dragHistory.ClearMomentum();
    Vector3 step(0.0f);
    // Guards the division by d. The pull grows with the overshoot: for an allowance of 1, d = 0.5
    // and dt = 0.02, the step is 30 * 0.5 * 0.02 = 0.3 of the 0.5 needed; a long frame is held to
    // the full 0.5.
    if (d > 0.00001f) {
        step = 30.0f * k * (mb / d) * dt;
        // Never past the bounds' edge.
        step.x = Clamp(step.x, -std::fabs(mb.x), std::fabs(mb.x));
        step.y = Clamp(step.y, -std::fabs(mb.y), std::fabs(mb.y));
    }
    t->SetLocalPosition(q + step + boundsLocal);
}

// Returns the shift that brings the view's edges back inside a box centred on the origin, or zero
// if they are inside. For a box 40 wide, aspect 2, view size 6 and x = 10, the right edge is at
// 22, 2 past the box's edge at 20, so x is -2.
Vector3 CameraPanController::GetMoveBackLS(Vector2 boundsSize, Vector3 posLS) const {
    const float o = viewSize();
    const float a = visibleAspectRatio();
    const float left = -boundsSize.x / 2.0f - (posLS.x - a * o);
    const float right = (posLS.x + a * o) - boundsSize.x / 2.0f;
    const float bottom = -boundsSize.y / 2.0f - (posLS.y - o);
    const float top = (posLS.y + o) - boundsSize.y / 2.0f;
    return Vector3(std::max(left, 0.0f) - std::max(right, 0.0f), std::max(bottom, 0.0f) - std::max(top, 0.0f), 0.0f);
}

eng::Rect CameraPanController::GetPanSpaceCamCentreBoundingRect() const {
    const CameraPanBounds* b = bounds.get();
    if (!b) return {};
    const Vector3 p = b->transform()->localPosition();
    return eng::Rect{p.x, p.y, b->size.x, b->size.y};
}

// The result lies in the bounds' own plane, at local z 0. Without bounds the centre comes back
// unchanged.
Vector3 CameraPanController::GetBoundedPosWithViewSize(Vector3 viewCentre, float viewSize) const {
    const CameraPanBounds* b = bounds.get();
    if (!b) return viewCentre;
    const Vector3 l = b->transform()->InverseTransformPoint(viewCentre);
    const Vector3 mb = GetMoveBackLS(Vector2(visibleAspectRatio() * viewSize, viewSize), Vector3(l.x, l.y, 0.0f));
    return b->transform()->TransformPoint(Vector3(l.x + mb.x, l.y + mb.y, 0.0f));
}

// ---- eases -----------------------------------------------------------------------------

Vector3 CameraPanController::WorldToRigParent(Vector3 world) const {
    // Eases move the local position, so a world destination has to be converted first; without a
    // parent the two are the same.
    const eng::Transform* parent = transform()->parent();
    return parent ? parent->InverseTransformPoint(world) : world;
}

// Starts from the present position and zoom, so an ease that interrupts another continues without
// a jump. Passing the current local position as the end gives a zoom without movement.
void CameraPanController::StartEase(float targetZoom, float duration, Vector3 endLocal) {
    _zoomStartPos = transform()->localPosition();
    _zoomEndPos = endLocal;
    _zoomSnapEaser.StartFromTo(zoom(), targetZoom, duration);
}

void CameraPanController::StartZoomSnap() {
    const float target = modeInfo().defaultZoom;
    // An ease to the zoom already held would change nothing, yet it would block dragging while it
    // ran.
    if (target == zoom()) return;
    StartEase(target, 0.2f, transform()->localPosition());
}

void CameraPanController::StartZoomIn(float duration) {
    const float target = modeInfo().nearZoom;
    if (target == zoom()) return;
    StartEase(target, duration, transform()->localPosition());
}

void CameraPanController::StartZoomOut(float duration) {
    const float target = modeInfo().farZoom;
    if (target == zoom()) return;
    // Unlike StartZoomIn this may also move the camera, since a growing view can reach past the
    // bounds.
    StartEase(target, duration, WorldToRigParent(GetBoundedPosWithViewSize(transform()->position(), _refViewSize / target)));
}

void CameraPanController::StartZoomSnapToCentre() {
    const float target = modeInfo().defaultZoom;
    if (target == zoom()) return;
    const CameraPanBounds* b = bounds.get();
    // Heads for the middle of the bounds, not the current position; without bounds the camera's
    // own place serves.
    const Vector3 centre = b ? b->transform()->position() : transform()->position();
    StartEase(target, 0.2f, WorldToRigParent(GetBoundedPosWithViewSize(centre, _refViewSize / target)));
}

void CameraPanController::StartPanWithZoom(float targetZoom, Vector3 pos, float duration) {
    _doRubberBanding = false;
    const Vector3 end = WorldToRigParent(pos);
    const Vector3 d = end - transform()->localPosition();
    // The dot product is a squared distance, so 1e-10 means 0.00001 units. When zoom and place
    // already match, no ease begins.
    if (targetZoom == zoom() && glm::dot(d, d) < 1e-10f) return;
    StartEase(targetZoom, duration, end);
}

void CameraPanController::StartPanWithZoomIn(Vector3 pos, float duration) { StartPanWithZoom(modeInfo().nearZoom, pos, duration); }
void CameraPanController::StartPanWithZoomOut(Vector3 pos, float duration) { StartPanWithZoom(modeInfo().farZoom, pos, duration); }
void CameraPanController::StartPanWithZoomToDefault(Vector3 pos, float duration) {
    StartPanWithZoom(modeInfo().defaultZoom, pos, duration);
}

// ---- touches ---------------------------------------------------------------------------

bool CameraPanController::AcceptTouch(GameTouch& touch) {
    // In the other modes a touch is declined at the outset, so it never enters _touches.
    if (_mode != Mode::Normal) return false;
    return GameTouchable::AcceptTouch(touch);
}

bool CameraPanController::ReleaseOnTapEnded(GameTouch& touch) {
    // The constructor leaves this flag false, so a touch is normally kept until it really ends.
    if (!releaseOnTouchNotTap) return false;
    OnTouchEnded(touch);
    return true;
}

void CameraPanController::OnTouchBegan(GameTouch& touch) {
    if (_inert) return;
    // A touch offered again (a re-offered tap) is already held.
    for (const auto& held : _touches)
        if (held.get() == &touch) return;
    // One finger is the limit when zooming is off, two otherwise; further touches are ignored, not
    // queued.
    if ((!allowZoom && !_touches.empty()) || _touches.size() >= 2) return;
    // The shared pointer keeps the touch alive for as long as it is held here.
    _touches.push_back(touch.shared_from_this());
    StartDrag();
}

void CameraPanController::RemoveTouch(const GameTouch& touch) {
    std::erase_if(_touches, [&](const std::shared_ptr<GameTouch>& t) { return t.get() == &touch; });
}

void CameraPanController::OnTouchCancelled(GameTouch& touch) {
    // Comparing sizes shows whether the touch was held at all; for a touch that was ignored or
    // already removed, nothing below may run.
    const std::size_t before = _touches.size();
    RemoveTouch(touch);
    if (_touches.size() == before || _inert) return;
    // The drag is measured again from the remaining finger. Without this, the old two-finger
    // midpoint would serve as the grabbed point and the view would jump.
    if (!_touches.empty()) StartDrag();
    // Going from two fingers to one ends the pinch, so the zoom eases back to the mode's default.
    if (_touches.size() == 1) {
        _dragHistory.ClearMomentum();
        if (_allowFreeZoom) StartZoomSnap();
        else StartZoomSnapToCentre();
    }
}

void CameraPanController::OnTouchEnded(GameTouch& touch) {
    OnTouchCancelled(touch);
    // Tested after the removal above, so a second tap counts only once no finger is left.
    if (_touches.empty() && touch.tapCount == 2) OnDoubleTap();
}

void CameraPanController::OnDoubleTap() {
    if (!doubleTapToZoom || !allowZoom) return;
    // Zoomed in past the default, a double tap zooms out; otherwise in.
    if (zoom() > modeInfo().defaultZoom) StartZoomOut(0.2f);
    else StartZoomIn(0.2f);
}

// Records the values that DragStep and ZoomStep measure from. Call it whenever the set of held
// touches changes, or the next step compares against fingers that are no longer the same.
void CameraPanController::StartDrag() {
    if (!_camera) return;
    _dragBeginTouchPos = GetDragPos();
    _dragBeginTouchSeparation = _touches.size() == 2 ? glm::length(_touches[0]->pos - _touches[1]->pos) : 0.0f;
    _dragBeginViewSize = viewSize();
    _dragBeginWorldPos = ScreenToWorld(_dragBeginTouchPos);
    _dragBeginCamPos = transform()->position();
}

Vector2 CameraPanController::GetDragPos() const {
    // The mean of the fingers is used only under free zoom or for a permitted pinch. A single
    // finger otherwise gets the fixed screen centre, so moving it does not pull the view along.
    if (!_touches.empty() && (_allowFreeZoom || (_touches.size() == 2 && allowZoom))) {
        Vector2 sum(0.0f);
        for (const auto& t : _touches) sum += t->pos;
        return sum / static_cast<float>(_touches.size());
    }
    return Vector2(static_cast<float>(eng::Screen::width() / 2), static_cast<float>(eng::Screen::height() / 2));
}

Vector3 CameraPanController::ScreenToWorld(Vector2 screen) const {
    const eng::Camera* cam = _camera.get();
    return cam ? cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.0f)) : Vector3(0.0f);
}

ENG_REGISTER_TYPE(CameraPanController);
