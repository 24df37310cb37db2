#include "game/camera/CameraLookAtPoint.h"

#include "engine/scene/Reflect.h"

void CameraLookAtPoint::Reflect(eng::TypeBuilder<CameraLookAtPoint>& t) {
    t.Base<eng::Behaviour>().Target("LookAtWithZoomOutImmediate", &CameraLookAtPoint::LookAtWithZoomOutImmediate);
}

ENG_REGISTER_TYPE(CameraLookAtPoint);
