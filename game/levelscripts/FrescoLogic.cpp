/*
 * Maps the fresco rotator's angle to one of three toggle sets and applies the choice on each
 * update.
 */
#include "game/levelscripts/FrescoLogic.h"

#include "engine/scene/Reflect.h"
#include "game/movers/AutoRotator.h"
#include "game/pieces/Rotatable.h"
#include "game/puzzles/ToggleSet.h"

void FrescoLogic::Reflect(eng::TypeBuilder<FrescoLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("frescoRotator", &FrescoLogic::frescoRotator)
        .Field("toggleController", &FrescoLogic::toggleController)
        .Field("startPositionAutoRotator", &FrescoLogic::startPositionAutoRotator)
        .Field("revealAmount", &FrescoLogic::revealAmount);
}

// Limits belong to the higher set: 90 gives 1 and 360 gives 2. Negative angles give 0, and an
// angle wrapped below 360 could not reach set 2.
int FrescoLogic::SetForAngle(float angle) { return angle < 90.0f ? 0 : angle < 360.0f ? 1 : 2; }

void FrescoLogic::Update() {
    if (frescoRotator && toggleController) toggleController->ShowOnly(SetForAngle(frescoRotator->currentAngle()));
}

ENG_REGISTER_TYPE(FrescoLogic);
