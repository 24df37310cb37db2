/*
 * Sends a crow from its idle brush to a trigger brush once something on the path has provoked it.
 * The action targets set or clear the provoked flag, and WalkCrowToTrigger consults it through
 * CrowDislikesPath before playing the alert and starting the walk. That routine runs only while
 * the AI's ForceIdle is set; ResetCrow sets it and the walk clears it.
 */
#include "game/finale/IntroCrowsLogic.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Reflect.h"
#include "game/ai/AIController.h"
#include "game/core/D.h"
#include "game/nav/NavBrushComponent.h"
#include "game/pieces/AxisDragger.h"
#include "game/pieces/Rotatable.h"

void IntroCrowsLogic::Reflect(eng::TypeBuilder<IntroCrowsLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("crowAI", &IntroCrowsLogic::crowAI)
        .Field("doorCloseTriggerTarget", &IntroCrowsLogic::doorCloseTriggerTarget)
        .Field("idlePositionTarget", &IntroCrowsLogic::idlePositionTarget)
        .Field("crowRotator", &IntroCrowsLogic::crowRotator)
        .Field("blockingDragger", &IntroCrowsLogic::blockingDragger)
        .Field("alertParticle", &IntroCrowsLogic::alertParticle)
        .Field("quennaHasTriggeredPath", &IntroCrowsLogic::quennaHasTriggeredPath)
        .Target("QuennaHasTriggeredPath", &IntroCrowsLogic::QuennaHasTriggeredPath)
        .Target("CrowHasTriggeredPath", &IntroCrowsLogic::CrowHasTriggeredPath)
        .Target("WalkCrowToIdle", &IntroCrowsLogic::WalkCrowToIdle)
        .Target("ResetCrow", &IntroCrowsLogic::ResetCrow)
        .Target("WalkCrowToTrigger", &IntroCrowsLogic::WalkCrowToTrigger);
}

bool IntroCrowsLogic::CrowDislikesPath() const {
    const AIController* crow = crowAI.get();
    if (!crow || !idlePositionTarget) return false;
    // The flag is enough by itself. Without it the rotator must be set and at its maximum, so an
    // unset rotator never provokes the crow.
    const bool provoked = quennaHasTriggeredPath || (crowRotator && crowRotator->AtMaximum());
    return provoked && crow->lastValidBrush() == idlePositionTarget.get();
}

void IntroCrowsLogic::WalkCrowToIdle() {
    if (!crowAI) {
        D::Error("IntroCrowsLogic", objectName(), "has no crowAI", gameObject());
        return;
    }
    // Assigning replaces the whole list, so earlier navigation points do not survive.
    crowAI->PathCompleteNavPoints = {idlePositionTarget};
}

void IntroCrowsLogic::ResetCrow() {
    if (!crowAI) {
        D::Error("IntroCrowsLogic", objectName(), "has no crowAI", gameObject());
        return;
    }
    crowAI->PathCompleteNavPoints.clear();
    crowAI->ForceIdle = true;
}

eng::Routine IntroCrowsLogic::WalkCrowToTrigger() {
    // The conditions are tested once, before the delay. Clearing the flag during the alert does
    // not cancel the walk.
    if (!crowAI || !crowAI->ForceIdle || !CrowDislikesPath()) co_return;
    if (alertParticle) alertParticle->Play();
    co_yield eng::Seconds{kAlertDelay};
    // The crow may have gone while the alert played.
    if (AIController* crow = crowAI.get()) {
        crow->WalkTo(doorCloseTriggerTarget.get());
        crow->ForceIdle = false;
    }
}

ENG_REGISTER_TYPE(IntroCrowsLogic);
