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
    float d = eng::math::Repeat(angles.y - kMirrorYaw, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    transform()->SetLocalEulerAngles({angles.x, kMirrorYaw - d, angles.z});
}

ENG_REGISTER_TYPE(ReverseRotationFollower);
