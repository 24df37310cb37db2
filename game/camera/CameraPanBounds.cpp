/*
 * Derives the default view's size and, from it, the rectangle the camera may pan in. Both classes
 * rely on CalculateReferenceOrthographicSize: one writes it to its camera, the other doubles it,
 * because an orthographic size is half the view's height.
 */
#include "game/camera/CameraPanBounds.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/orientation/OrientationOverrideManager.h"

void CameraPanBounds::Reflect(eng::TypeBuilder<CameraPanBounds>& t) {
    t.Base<eng::Behaviour>().Field("size", &CameraPanBounds::size);
}

void CameraPanBounds::Awake() {
    // A size given in the scene holds until the first screen-size change.
    if (size == eng::Vector2(0.0f, 0.0f)) OnScreenSizeChanged();
}

void CameraPanBounds::OnScreenSizeChanged() {
    // With a reference of 12 and aspect 2 the size is 48 x 24; at aspect 3 the cap of 7/3 makes it
    // 56 x 24. Without a main camera the aspect counts as 1.
    const float ref = CameraAspectController::CalculateReferenceOrthographicSize();
    const eng::Camera* main = eng::Camera::main();
    const float aspect = main ? main->aspect() : 1.0f;
    const float visible = std::min(aspect, CameraAspectController::MaxVisibleAspectRatio);
    size = eng::Vector2(visible * 2.0f * ref, 2.0f * ref);
}

ENG_REGISTER_TYPE(CameraPanBounds);

void CameraAspectController::Reflect(eng::TypeBuilder<CameraAspectController>& t) { t.Base<eng::Behaviour>(); }

std::function<float()>& CameraAspectController::uiLayoutWidth() {
    static std::function<float()> hook;
    return hook;
}

float CameraAspectController::CalculateReferenceOrthographicSize() {
    float scale = 1.0f;
    // The hook is tested first because calling an empty std::function throws.
    if (uiLayoutWidth() && eng::GameObject::Find("UICamera")) {
        const float width = uiLayoutWidth()();
        if (width > 0.0f) scale = width / 768.0f;
    }
    if (OrientationOverrideManager::IsLandscape()) return LandscapeReferenceSize;
    const int w = eng::Screen::width();
    if (w <= 0) return LandscapeReferenceSize;
    // Keeps the view's width constant in portrait: at scale 1, a 768 x 1024 screen gives 1024 *
    // 9.225 / 768 = 12.3, and half the width is 12.3 * 0.75 = 9.225 again.
    return scale * static_cast<float>(eng::Screen::height()) * 9.225f / static_cast<float>(w);
}

void CameraAspectController::Awake() {
    if (auto* cam = GetComponent<eng::Camera>()) cam->orthographicSize = CalculateReferenceOrthographicSize();
}

ENG_REGISTER_TYPE(CameraAspectController);
