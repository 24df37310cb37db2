/*
 * Registers a behaviour type that reflects nothing beyond its base.
 */
#include "game/scene/TrailerShot.h"

#include "engine/scene/Reflect.h"

void TrailerShot::Reflect(eng::TypeBuilder<TrailerShot>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(TrailerShot);
