/*
 * Maps the dragger's offset from its start position to an absolute angle each update, so the
 * result depends on where the dragger is and not on the path it took.
 */
#include "game/linkages/MovementToRotation.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/pieces/AxisDragger.h"
#include "game/pieces/Rotatable.h"

void MovementToRotation::Reflect(eng::TypeBuilder<MovementToRotation>& t) {
    t.Base<eng::Behaviour>()
        .Field("source", &MovementToRotation::source)
        .Field("target", &MovementToRotation::target)
        .Field("ratio", &MovementToRotation::ratio)
        .Field("_startAngle", &MovementToRotation::_startAngle)
        .Field("_startPos", &MovementToRotation::_startPos);
}

void MovementToRotation::Start() {
    if (Rotatable* r = target.get()) _startAngle = r->currentAngle();
    if (AxisDragger* d = source.get()) _startPos = d->transform()->localPosition();
}

void MovementToRotation::Update() {
    AxisDragger* d = source.get();
    Rotatable* r = target.get();
    if (!d || !r) return;
    // X wins over Y, and Z is what remains when neither is set. From a start angle of 30, a slide
    // of 0.5 at ratio 90 gives 75.
    int axis = d->dragX ? 0 : d->dragY ? 1 : 2;
    r->ApplyAngle(_startAngle + (d->transform()->localPosition()[axis] - _startPos[axis]) * ratio);
}

ENG_REGISTER_TYPE(MovementToRotation);
