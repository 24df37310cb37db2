/*
 * Registers the slot's flag by name; it has no logic itself.
 */
#include "game/pieces/DraggerCavity.h"

#include "engine/scene/Reflect.h"

void DraggerCavity::Reflect(eng::TypeBuilder<DraggerCavity>& t) {
    t.Base<eng::Behaviour>().Field("spaceUsed", &DraggerCavity::spaceUsed);
}

ENG_REGISTER_TYPE(DraggerCavity);
