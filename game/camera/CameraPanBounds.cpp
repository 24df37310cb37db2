#include "game/camera/CameraPanBounds.h"

#include "engine/scene/Reflect.h"

void CameraPanBounds::Reflect(eng::TypeBuilder<CameraPanBounds>& t) {
    t.Base<eng::Behaviour>().Field("size", &CameraPanBounds::size);
}

ENG_REGISTER_TYPE(CameraPanBounds);
