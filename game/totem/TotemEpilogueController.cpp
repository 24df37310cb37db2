/*
 * Plays the still idle clip first so that the shaking has a pose to blend from, then fades over
 * with a length of 3; without an animation it does nothing.
 */
#include "game/totem/TotemEpilogueController.h"

#include "engine/anim/Animation.h"
#include "engine/scene/Reflect.h"

void TotemEpilogueController::Reflect(eng::TypeBuilder<TotemEpilogueController>& t) {
    t.Base<eng::Behaviour>()
        .Field("anim", &TotemEpilogueController::anim)
        .Target("VibrateBlend", &TotemEpilogueController::VibrateBlend);
}

void TotemEpilogueController::VibrateBlend() {
    eng::Animation* a = anim.get();
    if (!a) return;
    a->Play("IdleNoRotation");
    a->CrossFade("Vibrating", 3.0f);
}

ENG_REGISTER_TYPE(TotemEpilogueController);
