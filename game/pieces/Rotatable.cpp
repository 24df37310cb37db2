#include "game/pieces/Rotatable.h"

#include "engine/scene/Reflect.h"

void Rotatable::Reflect(eng::TypeBuilder<Rotatable>& t) {
    t.Base<Draggable>()
        .Field("minRotation", &Rotatable::minRotation)
        .Field("maxRotation", &Rotatable::maxRotation)
        .Field("currentAngle", &Rotatable::currentAngle);
}

ENG_REGISTER_TYPE(Rotatable);
