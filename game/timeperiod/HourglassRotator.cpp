/*
 * Turns the object with the finger, then eases it to a rest angle and acts on where it lands. Drag
 * applies the angle swept since the previous touch position, Snap picks the target, and Update
 * moves towards it while snapping. A landing at 180 degrees restarts the flip clip and asks the
 * time control for a change of period.
 */
#include "game/timeperiod/HourglassRotator.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/timeperiod/ClipPlay.h"
#include "game/timeperiod/TimeControl.h"

namespace {
constexpr const char* kFlip = "HourglassFlip";
} // namespace

void HourglassRotator::Reflect(eng::TypeBuilder<HourglassRotator>& t) {
    t.Base<Dragger>()
        .Field("duration", &HourglassRotator::duration)
        .Field("targetRotationZ", &HourglassRotator::targetRotationZ)
        .Field("velocityZ", &HourglassRotator::velocityZ)
        .Field("lastPosition", &HourglassRotator::lastPosition);
}

// For example, 100 / 180 is 0.56 and gives 180, while 300 / 180 is 1.67 and gives 360. The halves
// 90 and 270 go to 0 and 360, so a tie ends upright.
float HourglassRotator::SnapTarget(float z) { return 180.0f * eng::math::RoundHalfEven(z / 180.0f); }

eng::GameObject* HourglassRotator::targetObject() { return gameObject(); }

void HourglassRotator::Awake() {
    anim = gameObject()->GetComponentInChildren<eng::Animation>();
    // Shows the end pose of the flip until the first flip plays it.
    if (eng::AnimationState* flip = anim ? anim->GetState(kFlip) : nullptr) {
        flip->SetTime(flip->length());
        anim->Play(kFlip);
    }
    if (eng::GameObject* go = eng::GameObject::Find("TimeControl")) timeControl = go->GetComponent<TimeControl>();
}

void HourglassRotator::Drag(eng::Vector3 position, eng::Vector3) {
    _snapping = false;
    // A zero lastPosition marks the first drag after a snap. That call only records the finger, as
    // there is no earlier point to measure a turn from.
    if (eng::math::SqrMagnitude(lastPosition) >= 1e-10f) {
        if (eng::Camera* camera = eng::Camera::main()) {
            const eng::Vector3 centre = camera->WorldToScreenPoint(transform()->position());
            const float a1 = std::atan2(lastPosition.y - centre.y, lastPosition.x - centre.x);
            const float a2 = std::atan2(position.y - centre.y, position.x - centre.x);
            // Crossing the left side of the centre makes the difference jump, for example from 179
            // to -179 degrees. The resulting -358 is the same rotation as +2, so it needs no
            // correction.
            transform()->Rotate({0.0f, 0.0f, (a2 - a1) * eng::math::Rad2Deg}, true);
        }
    }
    lastPosition = position;
}

void HourglassRotator::Snap() {
    Dragger::Snap();
    lastPosition = {0.0f, 0.0f, 0.0f};
    targetRotationZ = SnapTarget(transform()->eulerAngles().z);
}

void HourglassRotator::Update() {
    if (!_dragging) GlowDecrease();
    if (!_snapping) return;
    const eng::Vector3 e = transform()->eulerAngles();
    if (std::fabs(targetRotationZ - e.z) >= 1.0f) {
        // The shorter way round toward the target.
        const float goal = e.z + eng::math::DeltaAngle(e.z, targetRotationZ);
        const float z = eng::math::SmoothDamp(e.z, goal, velocityZ, duration, eng::Time::deltaTime());
        transform()->SetEulerAngles({e.x, e.y, z});
        return;
    }
    if (targetRotationZ == 360.0f) targetRotationZ = 0.0f;
    transform()->SetEulerAngles({e.x, e.y, targetRotationZ});
    EndSnapping();
    // The object is set upright in the same frame as the clip starts from time 0, so the clip
    // shows the turn. The toggle is ignored while a period change is still running, but the flip
    // plays anyway.
    if (eng::math::Approximately(transform()->eulerAngles().z, 180.0f)) {
        transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
        StartRoutine(PlayAnimation());
        if (timeControl) timeControl->ToggleTimePeriod();
    }
}

eng::Routine HourglassRotator::PlayAnimation() {
    timeperiod::PlayClip(anim.get(), kFlip, 1.0f);
    co_yield eng::Seconds{0.5f};
    // The rest of the clip runs slowly. A 2 s clip has 1.5 s left here, which takes about 8.3 s at
    // 0.18.
    timeperiod::SetClipSpeed(anim.get(), kFlip, 0.18f);
}

ENG_REGISTER_TYPE(HourglassRotator);
