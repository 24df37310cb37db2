/*
 * Registers the type with its base alone, adding no fields or targets.
 */
#include "game/ai/TrollCrowExclamation.h"

#include "engine/scene/Reflect.h"

void TrollCrowExclamation::Reflect(eng::TypeBuilder<TrollCrowExclamation>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(TrollCrowExclamation);
