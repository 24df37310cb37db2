/*
 * Registers the blocker type for reflection with its base alone, no fields.
 */
#include "game/pieces/MagnetBlocker.h"

#include "engine/scene/Reflect.h"

void MagnetBlocker::Reflect(eng::TypeBuilder<MagnetBlocker>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(MagnetBlocker);
