#include "game/camera/CameraPanController.h"

#include "engine/scene/Reflect.h"

void CameraPanController::Reflect(eng::TypeBuilder<CameraPanController>& t) {
    t.Base<eng::Behaviour>().Field("bounds", &CameraPanController::bounds);
}

const eng::Vector2* CameraPanController::PanBoundsSize() const {
    const CameraPanBounds* b = bounds.get();
    return b ? &b->size : nullptr;
}

ENG_REGISTER_TYPE(CameraPanController);
