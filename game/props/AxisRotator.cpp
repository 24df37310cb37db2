/*
 * Registers an empty behaviour type with no fields of its own.
 */
#include "game/props/AxisRotator.h"

#include "engine/scene/Reflect.h"

void AxisRotator::Reflect(eng::TypeBuilder<AxisRotator>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(AxisRotator);
