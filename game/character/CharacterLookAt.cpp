/*
 * Turns a walker's head tracking on and makes this object's transform its target, both by writing
 * the walker's fields; without a bound walker nothing happens.
 */
#include "game/character/CharacterLookAt.h"

#include "engine/scene/Reflect.h"
#include "game/character/BaseLocomotion.h"

void CharacterLookAt::Reflect(eng::TypeBuilder<CharacterLookAt>& t) {
    t.Base<eng::Behaviour>().Field("character", &CharacterLookAt::character).Target("LookAtMe", &CharacterLookAt::LookAtMe);
}

void CharacterLookAt::LookAtMe() {
    BaseLocomotion* walker = character.get();
    if (!walker) return;
    walker->lookAtObject = true;
    walker->lookAtObjectTarget = transform();
}

ENG_REGISTER_TYPE(CharacterLookAt);
