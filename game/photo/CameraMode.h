#pragma once
// Photo mode: leaves play for a framed view of the level (the viewport, the
// whole UI root or a square in it), captures the framed part of the screen
// and returns to where it was entered from. The level's pages call its
// action targets in the order their sequences give. It also fades the
// in-game camera button in while the rig's zoom allows photo mode.
#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace eng { template <class T> class TypeBuilder; }

class CameraPanController;
class HighResScreenShot;
class TriggerableActionSequence;
class UICamera;
class UILayout;

class CameraMode : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CameraMode>& t);

    enum class EnterCameraModeFrom { PausePage = 0, LevelPage = 1, LevelComplete = 2 };
    enum class AspectMode { Portrait = 0, Square = 1 };

    static constexpr const char* kToPortraitClip = "CameraMode_FrameToPortrait";
    static constexpr const char* kToSquareClip = "CameraMode_FrameToSquare";
    static constexpr const char* kButtonFadeInClip = "UILayout_FadeInVeryFast";
    static constexpr const char* kButtonFadeOutClip = "UILayout_FadeOut";
    static constexpr const char* kScreenShotObjectName = "Scene";
    // Below this opacity the camera button counts as faded out.
    static constexpr float kButtonHiddenOpacity = 0.03f;

    // 0: a square of the root's shorter side; 1: the whole root. Driven by the aspect clips.
    float aspectInterpolationParam = 1.0f;
    int layersToDisable = 0;
    eng::Ref<UILayout> viewport;
    eng::Ref<UILayout> whiteQuad;
    eng::Ref<TriggerableActionSequence> exitCameraModeToPause;
    eng::Ref<TriggerableActionSequence> exitCameraModeToLevelComplete;
    eng::Ref<TriggerableActionSequence> exitCameraModeToGame;
    eng::Ref<eng::GameObject> gameCameraModeButton;
    eng::Ref<TriggerableActionSequence> screenShotPreviewFade;
    float buttonFadeTime = 1.0f;
    eng::Ref<UICamera> uiCamera;

    bool IsEnabled() const { return _isEnabled; }
    bool isCameraModeActive() const { return _isCameraModeActive; }
    AspectMode aspectMode() const { return _aspectMode; }
    EnterCameraModeFrom enteredFrom() const { return _enterCameraModeFrom; }
    float cameraButtonTime() const { return _cameraButtonTime; }

    // The viewport's size in a root of rootSize at parameter p (clamped to [0, 1]).
    static eng::Vector2 ViewportSize(eng::Vector2 rootSize, float p);
    // The screen rectangle of a viewport of viewportPixels centred on a screen of screenPixels.
    static eng::Rect CentredCaptureRect(eng::Vector2 viewportPixels, eng::Vector2 screenPixels);

    void Start() override;
    void LateUpdate() override;

    // ---- action targets (each finishes at once, also under fast-forward) ----
    void EnterCameraModeFromPause() { Enter(EnterCameraModeFrom::PausePage); }
    void EnterCameraModeFromGame() { Enter(EnterCameraModeFrom::LevelPage); }
    void EnterCameraModeFromLevelComplete() { Enter(EnterCameraModeFrom::LevelComplete); }
    void BeginCameraMode();
    void EnableInputsForCameraMode();
    void DisableInputsForScreenShotPreview();
    void PauseGame();
    void ToggleCameraModeAspect();
    void DoCapture();
    void HandleScreenshotPreviewFade();
    void ShowShareOptions();
    void SaveToGallery();
    void ExitCameraMode();
    void EndCameraMode();

private:
    void Enter(EnterCameraModeFrom from);
    bool AspectClipPlaying() const;
    void UpdateViewport();
    void UpdateCameraButton();
    void SetPlayerInputEnabled(bool enabled);

    bool _isEnabled = true;
    bool _isCameraModeActive = false;
    eng::Ref<CameraPanController> _panController;
    EnterCameraModeFrom _enterCameraModeFrom = EnterCameraModeFrom::PausePage;
    eng::Ref<HighResScreenShot> _highResScreenShot;
    AspectMode _aspectMode = AspectMode::Portrait;
    float _cameraButtonTime = 0.0f;
    eng::Ref<eng::Animation> _animation;
    eng::Ref<UILayout> cameraButtonLayout;
    // The aspect clip played last frame: its end pose lands in the frame it stops.
    bool _aspectClipWasPlaying = false;
};
