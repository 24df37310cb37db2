#include "game/cursor/QLCursor.h"

#include "engine/scene/Reflect.h"

void QLCursor::Reflect(eng::TypeBuilder<QLCursor>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(QLCursor);
