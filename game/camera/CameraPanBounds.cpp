#include "game/camera/CameraPanBounds.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "game/camera/CameraAspectController.h"

void CameraPanBounds::Reflect(eng::TypeBuilder<CameraPanBounds>& t) {
    t.Base<eng::Behaviour>().Field("size", &CameraPanBounds::size);
}

void CameraPanBounds::Awake() {
    // A size given in the scene holds until the first screen-size change.
    if (size == eng::Vector2(0.0f, 0.0f)) OnScreenSizeChanged();
}

void CameraPanBounds::OnScreenSizeChanged() {
    const float ref = CameraAspectController::CalculateReferenceOrthographicSize();
    const eng::Camera* main = eng::Camera::main();
    const float aspect = main ? main->aspect() : 1.0f;
    const float visible = std::min(aspect, CameraAspectController::MaxVisibleAspectRatio);
    size = eng::Vector2(visible * 2.0f * ref, 2.0f * ref);
}

ENG_REGISTER_TYPE(CameraPanBounds);
