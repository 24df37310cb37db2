/*
 * Copies another transform's local rotation onto this object each frame with the yaw reflected,
 * and leaves the object alone while no target is set.
 */
#include "game/nsided/ReverseRotationFollower.h"

#include "engine/math/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kMirrorYaw = 315.0f;
}

void ReverseRotationFollower::Reflect(eng::TypeBuilder<ReverseRotationFollower>& t) {
    t.Base<eng::Behaviour>().Field("targetTransform", &ReverseRotationFollower::targetTransform);
}

void ReverseRotationFollower::Update() {
    const eng::Transform* target = targetTransform.get();
    if (!target) return;
    const eng::Vector3 angles = target->localEulerAngles();
    // A target yaw of 0 is 45 past 315, so the result is 270; a yaw of 315 maps to itself.
    transform()->SetLocalEulerAngles({angles.x, kMirrorYaw - eng::math::DeltaAngle(kMirrorYaw, angles.y), angles.z});
}

ENG_REGISTER_TYPE(ReverseRotationFollower);
