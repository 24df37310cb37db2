/*
 * Turns a target a little each frame in LateUpdate, by one of two methods that useRotateAround
 * selects; Start fills in the target.
 */
#include "game/props/ConstantRotate.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

void ConstantRotate::Reflect(eng::TypeBuilder<ConstantRotate>& t) {
    t.Base<eng::Behaviour>()
        .Field("target", &ConstantRotate::target)
        .Field("speed", &ConstantRotate::speed)
        .Field("useRotateAround", &ConstantRotate::useRotateAround)
        .Field("axis", &ConstantRotate::axis)
        .Field("angle", &ConstantRotate::angle);
}

void ConstantRotate::Start() {
    if (!target) target = transform();
}

void ConstantRotate::LateUpdate() {
    eng::Transform* t = target.get();
    if (!t) return;
    // Scales the per-1/60 s rates to the real frame: at 30 frames a second s is 2, so an angle of
    // 1 turns 2 degrees.
    const float s = eng::Time::deltaTime() * 60.0f;
    if (useRotateAround) t->RotateAround(t->position(), axis, angle * s);
    else t->Rotate(speed * s, true);
}

ENG_REGISTER_TYPE(ConstantRotate);
