/*
 * The end of a touch is gated by `triggered`, which Trigger sets unless repeatable; calling
 * Trigger directly skips both that gate and the animation.
 */
#include "game/triggers/TouchTrigger.h"

#include "engine/anim/Animation.h"
#include "engine/scene/Reflect.h"

void TouchTrigger::Reflect(eng::TypeBuilder<TouchTrigger>& t) {
    t.Base<GameTouchable>()
        .Field("targetAnimation", &TouchTrigger::targetAnimation)
        .Field("actions", &TouchTrigger::actions)
        .Field("repeatable", &TouchTrigger::repeatable)
        .Field("triggered", &TouchTrigger::triggered);
}

void TouchTrigger::OnTouchEnded(GameTouch&) {
    if (triggered) return;
    Trigger();
    if (eng::Animation* animation = targetAnimation.get()) animation->Play();
}

void TouchTrigger::Trigger() {
    StartRoutine(actions.DoSequence());
    // While repeatable the flag stays clear, and the next touch does not wait for an earlier run
    // to finish.
    if (!repeatable) triggered = true;
}

ENG_REGISTER_TYPE(TouchTrigger);
