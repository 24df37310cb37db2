#include "game/ai/AIController.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void AIController::Reflect(eng::TypeBuilder<AIController>& t) {
    t.Base<eng::Behaviour>()
        .Field("ForceIdle", &AIController::ForceIdle)
        .Field("audioEventController", &AIController::audioEventController);
}

void AIController::Start() { _startPosition = transform()->position(); }

void AIController::ResetToStart() { transform()->SetPosition(_startPosition); }

ENG_REGISTER_TYPE(AIController);
