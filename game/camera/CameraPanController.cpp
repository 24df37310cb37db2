#include "game/camera/CameraPanController.h"

#include "engine/scene/Reflect.h"

void CameraPanController::Reflect(eng::TypeBuilder<CameraPanController>& t) {
    t.Base<eng::Behaviour>().Field("bounds", &CameraPanController::bounds);
}

ENG_REGISTER_TYPE(CameraPanController);
