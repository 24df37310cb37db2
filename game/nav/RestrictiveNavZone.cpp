/*
 * Registers the zone number and the access flags with the type builder.
 */
#include "game/nav/RestrictiveNavZone.h"

#include "engine/reflect/TypeBuilder.h"

void RestrictiveNavZone::Reflect(eng::TypeBuilder<RestrictiveNavZone>& t) {
    t.Field("zone", &RestrictiveNavZone::zone).Field("accessors", &RestrictiveNavZone::accessors);
}
