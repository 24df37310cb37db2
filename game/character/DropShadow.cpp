#include "game/character/DropShadow.h"

#include "engine/scene/Reflect.h"

void DropShadow::Reflect(eng::TypeBuilder<DropShadow>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(DropShadow);
