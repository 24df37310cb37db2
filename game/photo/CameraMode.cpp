/*
 * Runs a photo mode from entry through framing and capture to exit. Enter records the origin and
 * hides layers, BeginCameraMode raises the flags, and LateUpdate then sizes the viewport, watches
 * the pan rig and fades the camera button. DoCapture freezes time and passes the framed rectangle
 * to the screenshot component. ExitCameraMode uses the recorded origin to choose the closing
 * actions, and EndCameraMode gives the player input back. Several steps are action targets, so
 * level data decides when they run.
 */
#include "game/photo/CameraMode.h"

#include "engine/reflect/Enum.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/camera/CameraPanController.h"
#include "game/character/PlayerInput.h"
#include "game/cursor/QLCursor.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/photo/HighResScreenShot.h"
#include "game/photo/SocialNetworkManager.h"
#include "game/scene/GameScene.h"
#include "game/ui/UICamera.h"
#include "game/ui/UILayout.h"

using eng::Vector2;

ENG_REGISTER_ENUM(CameraMode::EnterCameraModeFrom, {{"PausePage", CameraMode::EnterCameraModeFrom::PausePage},
                                                    {"LevelPage", CameraMode::EnterCameraModeFrom::LevelPage},
                                                    {"LevelComplete", CameraMode::EnterCameraModeFrom::LevelComplete}});

// aspectInterpolationParam is registered both as a field and as animatable, so a clip can drive
// the value that UpdateViewport turns into a size.
void CameraMode::Reflect(eng::TypeBuilder<CameraMode>& t) {
    t.Base<eng::Behaviour>()
        .Field("aspectInterpolationParam", &CameraMode::aspectInterpolationParam)
        .Field("layersToDisable", &CameraMode::layersToDisable)
        .Field("viewport", &CameraMode::viewport)
        .Field("whiteQuad", &CameraMode::whiteQuad)
        .Field("exitCameraModeToPause", &CameraMode::exitCameraModeToPause)
        .Field("exitCameraModeToLevelComplete", &CameraMode::exitCameraModeToLevelComplete)
        .Field("exitCameraModeToGame", &CameraMode::exitCameraModeToGame)
        .Field("gameCameraModeButton", &CameraMode::gameCameraModeButton)
        .Field("screenShotPreviewFade", &CameraMode::screenShotPreviewFade)
        .Field("buttonFadeTime", &CameraMode::buttonFadeTime)
        .Field("uiCamera", &CameraMode::uiCamera)
        .Target("EnterCameraModeFromPause", &CameraMode::EnterCameraModeFromPause)
        .Target("EnterCameraModeFromGame", &CameraMode::EnterCameraModeFromGame)
        .Target("EnterCameraModeFromLevelComplete", &CameraMode::EnterCameraModeFromLevelComplete)
        .Target("BeginCameraMode", &CameraMode::BeginCameraMode)
        .Target("EnableInputsForCameraMode", &CameraMode::EnableInputsForCameraMode)
        .Target("DisableInputsForScreenShotPreview", &CameraMode::DisableInputsForScreenShotPreview)
        .Target("PauseGame", &CameraMode::PauseGame)
        .Target("ToggleCameraModeAspect", &CameraMode::ToggleCameraModeAspect)
        .Target("DoCapture", &CameraMode::DoCapture)
        .Target("HandleScreenshotPreviewFade", &CameraMode::HandleScreenshotPreviewFade)
        .Target("ShowShareOptions", &CameraMode::ShowShareOptions)
        .Target("SaveToGallery", &CameraMode::SaveToGallery)
        .Target("ExitCameraMode", &CameraMode::ExitCameraMode)
        .Target("EndCameraMode", &CameraMode::EndCameraMode)
        .Animatable("aspectInterpolationParam", &CameraMode::aspectInterpolationParam);
}

// Blends from a square on the root's shorter side (p = 0) to the whole root (p = 1). For a 1920 by
// 1080 root, p = 0.5 gives 1500 by 1080; values outside 0 to 1 are clamped.
Vector2 CameraMode::ViewportSize(Vector2 rootSize, float p) {
    const float m = std::min(rootSize.x, rootSize.y);
    const float t = eng::math::Clamp(p, 0.0f, 1.0f);
    return {m + (rootSize.x - m) * t, m + (rootSize.y - m) * t};
}

eng::Rect CameraMode::CentredCaptureRect(Vector2 viewportPixels, Vector2 screenPixels) {
    // Half the viewport is taken off the screen's centre: 1080 by 1080 on a 1920 by 1080 screen
    // starts at x = 420, y = 0.
    return {screenPixels.x * 0.5f - viewportPixels.x * 0.5f, screenPixels.y * 0.5f - viewportPixels.y * 0.5f,
            viewportPixels.x, viewportPixels.y};
}

void CameraMode::Start() {
    if (eng::Camera* main = eng::Camera::main()) _panController = main->gameObject()->GetComponent<CameraPanController>();
    _animation = gameObject()->GetComponent<eng::Animation>();
    if (UILayout* v = viewport.get()) {
        // Both modes are fixed because UpdateViewport writes explicit sizes. The first size is the
        // full root, the same as ViewportSize gives for p = 1.
        v->layoutWidthMode = UILayout::SizeMode::Fixed;
        v->layoutHeightMode = UILayout::SizeMode::Fixed;
        if (UICamera* root = uiCamera.get()) {
            v->layoutWidth = root->layoutWidth;
            v->layoutHeight = root->layoutHeight;
        }
    }
    if (eng::GameObject* scene = eng::GameObject::Find(kScreenShotObjectName))
        _highResScreenShot = scene->GetComponent<HighResScreenShot>();
    if (eng::GameObject* button = gameCameraModeButton.get()) cameraButtonLayout = button->GetComponent<UILayout>();
}

void CameraMode::LateUpdate() {
    // EndCameraMode clears only _isCameraModeActive, so the viewport and button updates go on
    // after the mode has ended.
    if (!_isEnabled) return;
    UpdateViewport();
    if (_isCameraModeActive) {
        CameraPanController* rig = _panController.get();
        // Photo mode cannot outlast the rig's Normal mode. Both exit routes that trigger actions
        // also clear _isCameraModeActive, so the exit is not repeated every frame.
        if (rig && rig->mode() != CameraPanController::Mode::Normal) ExitCameraMode();
    }
    UpdateCameraButton();
}

bool CameraMode::AspectClipPlaying() const {
    const eng::Animation* a = _animation.get();
    return a && (a->IsPlaying(kToPortraitClip) || a->IsPlaying(kToSquareClip));
}

void CameraMode::UpdateViewport() {
    const bool playing = AspectClipPlaying();
    // One extra pass runs on the frame after a clip stops, so that the final interpolation value
    // reaches the layout too.
    const bool apply = playing || _aspectClipWasPlaying;
    _aspectClipWasPlaying = playing;
    UILayout* v = viewport.get();
    UICamera* root = uiCamera.get();
    if (!apply || !v || !root) return;
    const Vector2 size = ViewportSize({root->layoutWidth, root->layoutHeight}, aspectInterpolationParam);
    v->layoutWidth = size.x;
    v->layoutHeight = size.y;
    v->Unfinalise();
    v->Layout();
}

void CameraMode::UpdateCameraButton() {
    UILayout* button = cameraButtonLayout.get();
    // A button on a hidden page neither fades nor counts down.
    if (!button || !button->gameObject()->activeInHierarchy()) return;
    const CameraPanController* rig = _panController.get();
    const bool canActivate = rig && rig->canActivateCameraMode();
    eng::Animation* clips = button->animationComponent();
    // A fade-in starts only from a hidden button with no clip running, so it cannot restart
    // halfway. It also resets the time the button must stay up.
    if (button->opacity < kButtonHiddenOpacity && canActivate && !(clips && clips->isPlaying())) {
        if (clips) clips->Play(kButtonFadeInClip);
        _cameraButtonTime = buttonFadeTime;
    } else if (button->opacity == 1.0f) {
        _cameraButtonTime -= eng::Time::deltaTime();
        if (_cameraButtonTime <= 0.0f && !canActivate && clips) clips->Play(kButtonFadeOutClip);
    }
}

void CameraMode::SetPlayerInputEnabled(bool enabled) {
    if (eng::GameObject* player = GameScene::player())
        if (PlayerInput* input = player->GetComponent<PlayerInput>()) input->SetEnabled(enabled);
}

void CameraMode::Enter(EnterCameraModeFrom from) {
    _enterCameraModeFrom = from;
    // LateUpdate leaves photo mode as soon as the rig is not in Normal mode, so coming from a
    // completed level the rig is put there first.
    if (from == EnterCameraModeFrom::LevelComplete)
        if (CameraPanController* rig = _panController.get()) rig->SetMode(CameraPanController::Mode::Normal);
    // Clears exactly the bits that ExitCameraMode sets again.
    if (eng::Camera* main = eng::Camera::main()) main->cullingMask &= ~layersToDisable;
}

void CameraMode::BeginCameraMode() {
    // _isEnabled lets LateUpdate run at all; _isCameraModeActive marks the photo mode itself and
    // is what EndCameraMode checks.
    _isEnabled = true;
    _isCameraModeActive = true;
}

void CameraMode::EnableInputsForCameraMode() {
    SetPlayerInputEnabled(false);
    // The rig gets free zoom only while the mode is active, so a late call after the exit cannot
    // hand it back.
    if (_isCameraModeActive)
        if (CameraPanController* rig = _panController.get()) {
            rig->SetAllowFreeZoom(true);
            rig->SetEnabled(true);
        }
    // Undoes the zero time scale left by DoCapture or PauseGame.
    eng::Time::SetTimeScale(1.0f);
}

void CameraMode::DisableInputsForScreenShotPreview() {
    SetPlayerInputEnabled(false);
    // The rig is switched off as well, so the view cannot be panned during the preview;
    // EnableInputsForCameraMode turns it on again.
    if (CameraPanController* rig = _panController.get()) rig->SetEnabled(false);
}

void CameraMode::PauseGame() { eng::Time::SetTimeScale(0.0f); }

void CameraMode::ToggleCameraModeAspect() {
    eng::Animation* a = _animation.get();
    // A toggle during a running clip is dropped, as _aspectMode already names the clip's end state
    // and a second flip would cut the change short.
    if (!a || AspectClipPlaying()) return;
    if (_aspectMode == AspectMode::Square) {
        _aspectMode = AspectMode::Portrait;
        a->Play(kToPortraitClip);
    } else {
        _aspectMode = AspectMode::Square;
        a->Play(kToSquareClip);
    }
}

void CameraMode::DoCapture() {
    // The cursor is hidden before the capture; HandleScreenshotPreviewFade shows it again under
    // the same landscape condition.
    if (OrientationOverrideManager::IsLandscape() && QLCursor::IsValid()) QLCursor::Instance()->HideCursor();
    // Time stops before the reference checks, so it stays frozen even if no shot can be taken.
    eng::Time::SetTimeScale(0.0f);
    const UILayout* v = viewport.get();
    const UICamera* root = uiCamera.get();
    HighResScreenShot* shot = _highResScreenShot.get();
    if (!v || !root || !shot) return;
    // The viewport is measured in layout units, while the capture rectangle is built against the
    // screen's pixel size, so it is converted first.
    const Vector2 pixels = root->LayoutToScreenSpace(v->layoutSize());
    shot->TakeScreenShotWithRect(CentredCaptureRect(
        pixels, {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())}));
}

void CameraMode::HandleScreenshotPreviewFade() {
    if (TriggerableActionSequence* fade = screenShotPreviewFade.get()) fade->TriggerActions();
    if (OrientationOverrideManager::IsLandscape() && QLCursor::IsValid()) QLCursor::Instance()->ShowCursor();
}

void CameraMode::ShowShareOptions() {
    // The picture is identified by the device's screenshot name alone; nothing is carried over
    // from DoCapture.
    if (SocialNetworkManager* m = SocialNetworkManager::Instance())
        m->ShowShareOptions(HighResScreenShot::ScreenShotNameForDevice());
}

void CameraMode::SaveToGallery() {
    if (SocialNetworkManager* m = SocialNetworkManager::Instance())
        m->SaveToGallery(HighResScreenShot::ScreenShotNameForDevice());
}

void CameraMode::ExitCameraMode() {
    // The whole mask is set again rather than a saved copy, so layersToDisable should name only
    // layers the main camera normally draws.
    if (eng::Camera* main = eng::Camera::main()) main->cullingMask |= layersToDisable;
    if (!exitCameraModeToPause) return;
    // After a completed level, player input is left as it is and no zoom snap starts, unlike in
    // EndCameraMode; only the active flag and free zoom are reset.
    if (_enterCameraModeFrom == EnterCameraModeFrom::LevelComplete) {
        if (TriggerableActionSequence* s = exitCameraModeToLevelComplete.get()) s->TriggerActions();
        _isCameraModeActive = false;
        if (CameraPanController* rig = _panController.get()) rig->SetAllowFreeZoom(false);
        return;
    }
    // Any origin other than the pause page returns to the game here, as LevelComplete has already
    // been handled.
    TriggerableActionSequence* back = _enterCameraModeFrom == EnterCameraModeFrom::PausePage
                                          ? exitCameraModeToPause.get()
                                          : exitCameraModeToGame.get();
    if (back) back->TriggerActions();
    EndCameraMode();
}

void CameraMode::EndCameraMode() {
    // Makes a repeated call harmless: if the triggered actions already ended the mode, the call
    // from ExitCameraMode does nothing more.
    if (!_isCameraModeActive) return;
    _isCameraModeActive = false;
    SetPlayerInputEnabled(true);
    if (CameraPanController* rig = _panController.get()) {
        rig->SetAllowFreeZoom(false);
        // Free zoom may have left the view off centre, so the rig is told to snap its zoom back.
        rig->StartZoomSnapToCentre();
    }
}

ENG_REGISTER_TYPE(CameraMode);
