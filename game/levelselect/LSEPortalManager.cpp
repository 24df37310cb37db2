/*
 * Derives the look of the expansion hub from level progress and stages the reveal of a newly
 * earned artefact. Start calls Refresh, which fills expansionLevelCompleted, picks newArtifact,
 * sets each portal's button and artefact, and either runs the immediate finale sequence or records
 * newPhase. The action targets DoNewArtifactSequence and DoRevealButtonSequence later act on those
 * two fields, so they depend on a Refresh having run. The debug targets only switch
 * unlockAllLevels and refresh again.
 */
#include "game/levelselect/LSEPortalManager.h"

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/camera/CameraPanController.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/levelselect/LSEPortal.h"
#include "game/levelselect/LevelUnlockLogic.h"
#include "game/services/VelmoraSession.h"
#include "game/loaders/TriggerLoadScene.h"
#include "game/movers/AutoInterp.h"
#include "game/triggers/DistanceSwitch.h"

namespace {
void Run(const eng::Ref<TriggerableActionSequence>& sequence) {
    if (sequence) sequence->TriggerActions();
}

// The level a portal leads to: the scene named by the loader on its object.
LevelName PortalLevel(const LSEPortal* portal) {
    // A missing portal or one without a loader yields None, so callers need no null check of their
    // own.
    if (!portal) return LevelName::None;
    const auto* loader = portal->gameObject()->GetComponent<TriggerLoadScene>();
    return loader ? LevelManager::Instance().GetLevelIDFromName(loader->sceneName) : LevelName::None;
}

bool IsPortalIndex(int index) { return index >= 0 && index < LSEPortalManager::kPortalCount; }
}

void LSEPortalManager::Reflect(eng::TypeBuilder<LSEPortalManager>& t) {
    t.Base<eng::Behaviour>()
        .Field("worldSelectStartup", &LSEPortalManager::worldSelectStartup)
        .Field("revealFinaleSequence", &LSEPortalManager::revealFinaleSequence)
        .Field("showFinaleImmediateSequence", &LSEPortalManager::showFinaleImmediateSequence)
        .Field("waitForArtifactSequenceSwitch", &LSEPortalManager::waitForArtifactSequenceSwitch)
        .Field("lsePortalList", &LSEPortalManager::lsePortalList)
        .Field("newArtifact", &LSEPortalManager::newArtifact)
        .Field("newPhase", &LSEPortalManager::newPhase)
        .Field("unlockAllLevels", &LSEPortalManager::unlockAllLevels)
        .Field("phase3Lines", &LSEPortalManager::phase3Lines)
        .Field("phase3Interp", &LSEPortalManager::phase3Interp)
        .Field("constellation", &LSEPortalManager::constellation)
        .Target("DoNewArtifactSequence", &LSEPortalManager::DoNewArtifactSequence)
        .Target("DoRevealButtonSequence", &LSEPortalManager::DoRevealButtonSequence)
        .Target("ActivateDebugMode", &LSEPortalManager::ActivateDebugMode)
        .Target("DeActivateDebugMode", &LSEPortalManager::DeActivateDebugMode)
        .Target("ResetSave", &LSEPortalManager::ResetSave);
}

LSEPortal* LSEPortalManager::Portal(int index) const {
    // The list is filled from scene data and may be shorter than kPortalCount, so the bound is its
    // real size. Callers must handle null.
    if (index < 0 || index >= static_cast<int>(lsePortalList.size())) return nullptr;
    return lsePortalList[static_cast<size_t>(index)].get();
}

void LSEPortalManager::Start() {
    if (LevelUnlockLogic::doNormalToWorldSelectSequence) Run(worldSelectStartup);
    // From now on the world select goes straight to the hub.
    LevelManager::Instance().SetHasShownLevelUnlock(LevelName::Volcano);
    Refresh();
    // Must follow Refresh, which is what determines newArtifact.
    if (IsPortalIndex(newArtifact) && waitForArtifactSequenceSwitch) waitForArtifactSequenceSwitch->ForceOn();
    if (auto* rig = eng::FindObjectOfType<CameraPanController>()) rig->DisableCameraZoom();
    GamerProfileIcon::Show();
}

void LSEPortalManager::Refresh() {
    LevelManager& levels = LevelManager::Instance();
    // The debug override wins without asking for the saved progress, which is not changed here.
    // Switching it off and refreshing rebuilds the array from the level manager.
    for (int i = 0; i < kPortalCount; ++i)
        expansionLevelCompleted[static_cast<size_t>(i)] = unlockAllLevels || levels.IsLevelCompleted(PortalLevel(Portal(i)));

    const LevelName last = LevelManager::LastPlayedLevel();
    // An artefact is new when the last level played is a completed expansion level whose unlock
    // has not been shown. Otherwise newArtifact keeps the value it had.
    if (levels.IsLevelCompleted(last) && levels.IsExpansionLevel(last) && !levels.HasShownLevelUnlock(last)) {
        // The distance from Volcano in the enumeration serves as the portal index: a level three
        // places after Volcano gives 3. The enumeration and lsePortalList must therefore keep the
        // same order.
        const int index = static_cast<int>(last) - static_cast<int>(LevelName::Volcano);
        newArtifact = IsPortalIndex(index) ? index : -1;
    }
    if (constellation && !levels.IsLevelCompleted(LevelName::Volcano)) constellation->SetActive(false);
    // With everything unlocked there is nothing to reveal, so all artefacts show at once and the
    // finale takes the immediate path below.
    if (unlockAllLevels) newArtifact = -1;

    for (int i = 0; i < kPortalCount; ++i) {
        LSEPortal* portal = Portal(i);
        if (!portal) continue;
        if (expansionLevelCompleted[static_cast<size_t>(i)]) {
            portal->SetCompleted();
            // The new artefact starts hidden although its level is completed, so that
            // DoNewArtifactSequence can make it appear.
            if (i == newArtifact) portal->HideArtifactImmediate();
            else portal->ShowArtifactImmediate();
        } else {
            portal->SetUncompleted();
            portal->HideArtifactImmediate();
        }
    }

    // The first portal is always open. Portals 1 to 6 open together once its level is completed,
    // and the finale needs all seven before it.
    if (LSEPortal* first = Portal(0)) first->ShowButton();
    for (int i = 1; i < kFinalePortal; ++i)
        if (LSEPortal* portal = Portal(i)) expansionLevelCompleted[0] ? portal->ShowButton() : portal->HideButton();

    LSEPortal* finale = Portal(kFinalePortal);
    if (unlockAllLevels) {
        if (finale) finale->ShowButton();
    } else {
        bool firstSevenDone = true;
        for (int i = 0; i < kFinalePortal; ++i) firstSevenDone = firstSevenDone && expansionLevelCompleted[static_cast<size_t>(i)];
        if (!firstSevenDone) {
            if (finale) finale->HideButton();
            // Leaves before the finale sequences, so neither newPhase nor the immediate display is
            // touched while one of the seven is missing.
            return;
        }
    }
    if (finale) expansionLevelCompleted[kFinalePortal] ? finale->SetCompleted() : finale->SetUncompleted();

    // Reached only with the finale open. A new artefact from 1 to 6 defers the finale to
    // DoRevealButtonSequence: with newArtifact 6, newPhase becomes 3. With -1 or 7 there is no
    // such reveal to wait for, and the finale shows at once.
    if (newArtifact >= 1 && newArtifact < kFinalePortal)
        newPhase = kRevealFinalePhase;
    else
        Run(showFinaleImmediateSequence);
}

void LSEPortalManager::DoNewArtifactSequence() {
    if (!IsPortalIndex(newArtifact)) return;
    if (LSEPortal* portal = Portal(newArtifact)) portal->ArtifactAppear();
}

void LSEPortalManager::DoRevealButtonSequence() {
    // Marking the unlock as shown keeps the next Refresh from finding the same artefact as new.
    // This happens for any valid index, whether or not the finale is revealed.
    if (IsPortalIndex(newArtifact)) LevelManager::Instance().SetHasShownLevelUnlock(PortalLevel(Portal(newArtifact)));
    if (newPhase == kRevealFinalePhase) Run(revealFinaleSequence);
}

void LSEPortalManager::ActivateDebugMode() {
    unlockAllLevels = true;
    Refresh();
}

void LSEPortalManager::DeActivateDebugMode() {
    unlockAllLevels = false;
    Refresh();
}

void LSEPortalManager::ResetSave() {
    // The save is cleared before the load, so Prelude starts from the reset data.
    UserDataController::Instance().Reset();
    LevelManager::Instance().LoadLevel(LevelName::Prelude);
}

// Passing null would deactivate every portal, as none would match the exception.
void LSEPortalManager::DeactivateOtherPortals(LSEPortal* newActivePortal) {
    for (const eng::Ref<LSEPortal>& portal : lsePortalList)
        if (portal && portal.get() != newActivePortal) portal->Deactivate();
}

void LSEPortalManager::LateUpdate() {
    // Without an interpolator the alpha is 0, which makes the lines fully transparent where the
    // material blends by alpha.
    const float alpha = phase3Interp ? phase3Interp->interpAmount : 0.0f;
    for (const eng::Ref<MaterialInstantiator>& line : phase3Lines)
        if (line && line->instantiatedMaterial()) line->instantiatedMaterial()->SetColor("_Color", eng::Color(1.0f, 1.0f, 1.0f, alpha));
}

ENG_REGISTER_TYPE(LSEPortalManager);
