/*
 * Eases a 0 to 1 amount towards the handle's held state and scales only the hint's height by it.
 */
#include "game/pieces/HandleHint.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/pieces/RotatorHandle.h"

void HandleHint::Reflect(eng::TypeBuilder<HandleHint>& t) {
    t.Base<eng::Behaviour>().Field("handle", &HandleHint::handle).Field("initialSize", &HandleHint::initialSize);
}

void HandleHint::Awake() { initialSize = transform()->localScale(); }

void HandleHint::Update() {
    float goal = handle && handle->dragging() ? 1.0f : 0.0f;
    // A frame of 0.02 s moves it by 0.1; a missing handle counts as released.
    _amount = eng::math::MoveTowards(_amount, goal, 5.0f * eng::Time::deltaTime());
    transform()->SetLocalScale({initialSize.x, initialSize.y * _amount, initialSize.z});
}

ENG_REGISTER_TYPE(HandleHint);
