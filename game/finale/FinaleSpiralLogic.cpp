/*
 * Turns the pillar by storing the wanted angle in its rotator and handing the rotator's own move
 * routine back to the caller.
 */
#include "game/finale/FinaleSpiralLogic.h"

#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/movers/AutoRotator.h"

void FinaleSpiralLogic::Reflect(eng::TypeBuilder<FinaleSpiralLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("pillarRotator", &FinaleSpiralLogic::pillarRotator)
        .Target("Trigger0", &FinaleSpiralLogic::Trigger0)
        .Target("Trigger1", &FinaleSpiralLogic::Trigger1)
        .Target("Trigger2", &FinaleSpiralLogic::Trigger2)
        .Target("TriggerBase", &FinaleSpiralLogic::TriggerBase);
}

eng::Routine FinaleSpiralLogic::TurnTo(float angle) {
    AutoRotator* rotator = pillarRotator.get();
    if (!rotator) {
        D::Error("FinaleSpiralLogic", objectName(), "has no pillarRotator", gameObject());
        return eng::EmptyRoutine();
    }
    // Set before Move is called, so that the move has this end angle. The value stays on the
    // rotator until the next trigger overwrites it.
    rotator->endAngle = angle;
    return rotator->Move();
}

ENG_REGISTER_TYPE(FinaleSpiralLogic);
