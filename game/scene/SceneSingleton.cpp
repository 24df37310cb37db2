/*
 * Registers the marker's type with the engine, reflecting only its base.
 */
#include "game/scene/SceneSingleton.h"

#include "engine/scene/Reflect.h"

void SceneSingleton::Reflect(eng::TypeBuilder<SceneSingleton>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(SceneSingleton);
