#include "game/nav/NavIndicator.h"

#include "engine/scene/Reflect.h"

void NavIndicator::Reflect(eng::TypeBuilder<NavIndicator>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(NavIndicator);
