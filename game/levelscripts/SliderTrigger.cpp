/*
 * Adds one step after the base trigger's own firing: it sets limitRotation on the rotator, if one
 * is assigned.
 */
#include "game/levelscripts/SliderTrigger.h"

#include "engine/scene/Reflect.h"
#include "game/pieces/RotatorSnapper.h"

void SliderTrigger::Reflect(eng::TypeBuilder<SliderTrigger>& t) {
    t.Base<PlayerTrigger>().Field("rotator", &SliderTrigger::rotator);
}

void SliderTrigger::Trigger() {
    PlayerTrigger::Trigger();
    if (rotator) rotator->limitRotation = true;
}

ENG_REGISTER_TYPE(SliderTrigger);
