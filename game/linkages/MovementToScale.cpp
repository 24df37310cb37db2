/*
 * Recomputes the target's scale from its initial scale in each late update, so the factors do not
 * compound.
 */
#include "game/linkages/MovementToScale.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void MovementToScale::Reflect(eng::TypeBuilder<MovementToScale>& t) {
    t.Base<eng::Behaviour>()
        .Field("movementAxis", &MovementToScale::movementAxis)
        .Field("moverRefPos", &MovementToScale::moverRefPos)
        .Field("mover", &MovementToScale::mover)
        .Field("target", &MovementToScale::target)
        .Field("distanceToScale", &MovementToScale::distanceToScale);
}

void MovementToScale::Start() {
    if (eng::Transform* t = target.get()) _initialScale = t->localScale();
}

void MovementToScale::LateUpdate() {
    eng::Transform* t = target.get();
    const eng::Transform* m = mover.get();
    if (!t || !m) return;
    // The factor is 1 at the reference position: with distanceToScale 0.5 and moverRefPos 1, a
    // position of 3 along the axis gives 2. A movementAxis longer than one unit enlarges the
    // measured position.
    float f = distanceToScale * (glm::dot(m->localPosition(), movementAxis) - moverRefPos) + 1.0f;
    t->SetLocalScale(_initialScale * f);
}

ENG_REGISTER_TYPE(MovementToScale);
