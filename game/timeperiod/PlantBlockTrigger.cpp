/*
 * Recomputes blockReady each frame, so it falls back to false as soon as the dragger is moved
 * again.
 */
#include "game/timeperiod/PlantBlockTrigger.h"

#include "engine/math/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/pieces/Dragger.h"

void PlantBlockTrigger::Reflect(eng::TypeBuilder<PlantBlockTrigger>& t) {
    t.Base<eng::Behaviour>().Field("dragger", &PlantBlockTrigger::dragger).Field("blockReady", &PlantBlockTrigger::blockReady);
}

void PlantBlockTrigger::Update() {
    // The limit applies to the squared distance, so 1e-10 means within 0.00001 units.
    blockReady = dragger && !dragger->dragging() && !dragger->snapping() &&
                 eng::math::SqrMagnitude(dragger->transform()->position() - transform()->position()) < 1e-10f;
}

ENG_REGISTER_TYPE(PlantBlockTrigger);
