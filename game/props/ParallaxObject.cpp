/*
 * Places an object each frame from the rig's current offset, along the rig's own pan direction.
 * With offset (2, 1) and multiplier 0.5 it stands at startPosition + (1, 0.5, -1).
 */
#include "game/props/ParallaxObject.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/props/PanController.h"

void ParallaxObject::Reflect(eng::TypeBuilder<ParallaxObject>& t) {
    t.Base<eng::Behaviour>()
        .Field("startPosition", &ParallaxObject::startPosition)
        .Field("panController", &ParallaxObject::panController)
        .Field("offsetMultiplier", &ParallaxObject::offsetMultiplier);
}

void ParallaxObject::Update() {
    const PanController* rig = panController.get();
    if (!rig) return;
    transform()->SetPosition(startPosition + PanController::Pan(rig->offset * offsetMultiplier));
}

ENG_REGISTER_TYPE(ParallaxObject);
