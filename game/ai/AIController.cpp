#include "game/ai/AIController.h"

#include "engine/scene/Reflect.h"

void AIController::Reflect(eng::TypeBuilder<AIController>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(AIController);
