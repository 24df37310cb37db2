/*
 * Registers the behaviour for reflection with its base's fields alone.
 */
#include "game/levels/GameStartLogic.h"

#include "engine/scene/Reflect.h"

void GameStartLogic::Reflect(eng::TypeBuilder<GameStartLogic>& t) { t.Base<eng::Behaviour>(); }

void GameStartLogic::SetupQuality() {}

ENG_REGISTER_TYPE(GameStartLogic);
