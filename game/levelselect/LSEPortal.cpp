/*
 * Turns taps on a portal into activation or entry, and gives the portal manager the calls that set
 * its look. Touched reads isActivated to choose between the two, then has the manager deactivate
 * the other portals, so that a tap leaves this one as the active portal. Activate and Deactivate
 * change that flag and start the matching actions. The artefact and button methods hold no state
 * of their own; LSEPortalManager::Refresh picks among them from level completion.
 */
#include "game/levelselect/LSEPortal.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/levelselect/LSEPortalManager.h"
#include "game/movers/AutoInterp.h"
#include "game/scene/GameScene.h"
#include "game/triggers/GuardedSequenceStart.h"
#include "game/triggers/TouchTrigger.h"

namespace {
constexpr const char* kGuardPrefix = "LSEPortal ";
}

void LSEPortal::Reflect(eng::TypeBuilder<LSEPortal>& t) {
    t.Base<eng::Behaviour>()
        .Field("portal_Activation_Actions", &LSEPortal::portal_Activation_Actions)
        .Field("portal_Deactivation_Actions", &LSEPortal::portal_Deactivation_Actions)
        .Field("portal_Enter_Actions", &LSEPortal::portal_Enter_Actions)
        .Field("artifact_Appear_Sequence", &LSEPortal::artifact_Appear_Sequence)
        .Field("startLevelParticles", &LSEPortal::startLevelParticles)
        .Field("buttonCompleted_Mat", &LSEPortal::buttonCompleted_Mat)
        .Field("buttonUncompleted_Mat", &LSEPortal::buttonUncompleted_Mat)
        .Field("button_GO", &LSEPortal::button_GO)
        .Field("buttonVisual_MR", &LSEPortal::buttonVisual_MR)
        .Field("artifactInterp", &LSEPortal::artifactInterp)
        .Field("lsePortalManager", &LSEPortal::lsePortalManager)
        .Field("isActivated", &LSEPortal::isActivated)
        .Field("touchHandler", &LSEPortal::touchHandler)
        .Target("Touched", &LSEPortal::Touched);
}

void LSEPortal::Touched() {
    // On a second tap the DisableInput event goes out before the enter actions start.
    if (isActivated) {
        if (GameScene* scene = GameScene::instance())
            if (SceneEventHandler* handler = scene->GetEventHandler(SceneEvent::DisableInput)) handler->Send();
        if (startLevelParticles) startLevelParticles->Play();
        GuardedSequenceStart::Start(*this, portal_Enter_Actions, kGuardPrefix);
    } else {
        Activate();
    }
    // Runs after either branch. If portal 0 is active and portal 2 is tapped, 2 activates first,
    // then 0 deactivates.
    if (lsePortalManager) lsePortalManager->DeactivateOtherPortals(this);
}

// Does not check isActivated itself, so a call on an active portal starts the activation actions
// again. Touched calls it only when the portal is inactive.
void LSEPortal::Activate() {
    isActivated = true;
    GuardedSequenceStart::Start(*this, portal_Activation_Actions, kGuardPrefix);
}

void LSEPortal::Deactivate() {
    // The manager calls this on every other portal at each tap; without the check, idle portals
    // would run their deactivation actions each time.
    if (!isActivated) return;
    isActivated = false;
    GuardedSequenceStart::Start(*this, portal_Deactivation_Actions, kGuardPrefix);
}

// The animated counterpart of ShowArtifactImmediate, used for an artefact that Refresh has kept
// hidden.
void LSEPortal::ArtifactAppear() {
    if (artifact_Appear_Sequence) artifact_Appear_Sequence->TriggerActions();
}

// Jumps the interpolation to its end at one, the shown state; HideArtifactImmediate jumps to zero.
void LSEPortal::ShowArtifactImmediate() {
    if (artifactInterp) artifactInterp->SetToOne();
}

void LSEPortal::HideArtifactImmediate() {
    if (artifactInterp) artifactInterp->SetToZero();
}

void LSEPortal::SetCompleted() {
    // Without a renderer or a completed material the current material stays.
    if (buttonVisual_MR && buttonCompleted_Mat) buttonVisual_MR->SetMaterial(buttonCompleted_Mat);
}

void LSEPortal::SetUncompleted() {
    if (buttonVisual_MR && buttonUncompleted_Mat) buttonVisual_MR->SetMaterial(buttonUncompleted_Mat);
}

void LSEPortal::ShowButton() {
    if (button_GO) button_GO->SetActive(true);
}

void LSEPortal::HideButton() {
    if (button_GO) button_GO->SetActive(false);
}

void LSEPortal::SetEnableTouch(bool enable) {
    if (touchHandler) touchHandler->SetEnabled(enable);
}

ENG_REGISTER_TYPE(LSEPortal);
