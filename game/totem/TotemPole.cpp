#include "game/totem/TotemPole.h"

#include "engine/scene/Reflect.h"

void TotemPole::Reflect(eng::TypeBuilder<TotemPole>& t) { t.Base<BaseLocomotion>(); }

ENG_REGISTER_TYPE(TotemPole);
