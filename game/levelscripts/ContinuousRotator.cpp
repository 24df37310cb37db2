/*
 * Scales the turn by the frame time, so the rate does not depend on the frame rate: at speed 5, a
 * 0.02 second frame adds 0.1 degrees.
 */
#include "game/levelscripts/ContinuousRotator.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

void ContinuousRotator::Reflect(eng::TypeBuilder<ContinuousRotator>& t) {
    t.Base<eng::Behaviour>().Field("speed", &ContinuousRotator::speed);
}

void ContinuousRotator::Update() { transform()->Rotate({speed * eng::Time::deltaTime(), 0.0f, 0.0f}); }

ENG_REGISTER_TYPE(ContinuousRotator);
