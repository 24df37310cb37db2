/*
 * Registers the chunk type and exposes its number to reflection.
 */
#include "game/nav/NavChunk.h"

#include "engine/scene/Reflect.h"

void NavChunk::Reflect(eng::TypeBuilder<NavChunk>& t) { t.Base<eng::Behaviour>().Field("index", &NavChunk::index); }
ENG_REGISTER_TYPE(NavChunk);
