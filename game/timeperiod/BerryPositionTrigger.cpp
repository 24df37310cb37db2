/*
 * Watches the berry each frame until it lies still near this object, then latches berryCaught and
 * disables the dragger. BellRinger reads that flag to choose its ending.
 */
#include "game/timeperiod/BerryPositionTrigger.h"

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/pieces/Dragger.h"

void BerryPositionTrigger::Reflect(eng::TypeBuilder<BerryPositionTrigger>& t) {
    t.Base<eng::Behaviour>()
        .Field("fruit", &BerryPositionTrigger::fruit)
        .Field("dragger", &BerryPositionTrigger::dragger)
        .Field("berryCaught", &BerryPositionTrigger::berryCaught);
}

void BerryPositionTrigger::Update() {
    if (berryCaught || !fruit) return;
    // A berry at rest on its fall, not one still waiting on its branch.
    if (!fruit->useGravity || fruit->velocity().y != 0.0f) return;
    // The distance is taken in all three axes, and exactly 1.0 is still too far.
    if (eng::math::Distance(fruit->transform()->position(), transform()->position()) >= 1.0f) return;
    // Nothing here clears the flag again, and the first test in Update then ends all further
    // checks.
    berryCaught = true;
    if (dragger) dragger->SetEnabled(false);
}

ENG_REGISTER_TYPE(BerryPositionTrigger);
