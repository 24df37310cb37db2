/*
 * Lets level data choose this object as the height the water stays below, through
 * DescentLevelLogic.
 */
#include "game/levelscripts/DescentWaterHeightMarker.h"

#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/levelscripts/DescentLevelLogic.h"

void DescentWaterHeightMarker::Reflect(eng::TypeBuilder<DescentWaterHeightMarker>& t) {
    t.Base<eng::Behaviour>()
        .Field("descentLevelLogic", &DescentWaterHeightMarker::descentLevelLogic)
        .Field("easeTime", &DescentWaterHeightMarker::easeTime)
        .Target("UseMe", &DescentWaterHeightMarker::UseMe);
}

// Passes the transform and not its present height; the level logic reads the position in its
// updates, so moving the marker later moves the limit too.
void DescentWaterHeightMarker::UseMe() {
    if (!descentLevelLogic) {
        D::Error("DescentWaterHeightMarker", gameObject()->name(), "has no descentLevelLogic", gameObject());
        return;
    }
    descentLevelLogic->SetHeightTarget(transform(), easeTime);
}

ENG_REGISTER_TYPE(DescentWaterHeightMarker);
