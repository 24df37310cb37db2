/*
 * Exposes the 0..1 value as a field and an animatable property, with two callable targets that
 * jump it to either end.
 */
#include "game/movers/Interpolation.h"

#include "engine/scene/Reflect.h"

void Interpolation::Reflect(eng::TypeBuilder<Interpolation>& t) {
    t.Base<eng::Behaviour>()
        .Field("interpAmount", &Interpolation::interpAmount)
        .Target("SetToOne", &Interpolation::SetToOne)
        .Target("SetToZero", &Interpolation::SetToZero)
        .Animatable("interpAmount", &Interpolation::interpAmount);
}

ENG_REGISTER_TYPE(Interpolation);
