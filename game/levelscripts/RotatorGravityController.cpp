/*
 * Compares the provider's up direction with the shared diff each frame and switches the provider
 * when the answer changes.
 */
#include "game/levelscripts/RotatorGravityController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kNoLength = 1e-5f;
}

void RotatorGravityController::Reflect(eng::TypeBuilder<RotatorGravityController>& t) {
    t.Base<eng::Behaviour>().Field("gravityProvider", &RotatorGravityController::gravityProvider);
}

void RotatorGravityController::Update() {
    if (!gravityProvider) return;
    const eng::Vector3 up = gravityProvider->transform()->up();
    // A vector of almost no length has no usable angle; the tilt then counts as 0 and the provider
    // is active.
    const bool degenerate = eng::math::Magnitude(up) < kNoLength || eng::math::Magnitude(diff) < kNoLength;
    const float tilt = degenerate ? 0.0f : eng::math::Angle(up, diff);
    // An up of (0, 1, 0) is 45 degrees from diff and passes; (0, 0, 1) is 135 degrees away and
    // does not.
    const bool active = tilt <= kMaxTilt;
    if (gravityProvider->activeSelf() != active) gravityProvider->SetActive(active);
}

ENG_REGISTER_TYPE(RotatorGravityController);
