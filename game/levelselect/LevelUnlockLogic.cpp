/*
 * Turns saved progress into what the player sees on arriving at the tower. Awake settles the
 * ending and passage flags, then Start gathers the doors and hands over to UpdateRotator, which
 * refreshes them, turns the tower and picks the sequences to play. The reset and debug targets go
 * through the same UpdateRotator with resetting set, so the arrival sequences are not replayed.
 * Progress comes from LevelManager, whose showEnding and last played level are also written here.
 */
#include "game/levelselect/LevelUnlockLogic.h"

#include <utility>

#include "engine/core/Reset.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/ai/AIController.h"
#include "game/audio/MoverAudio.h"
#include "game/camera/CameraPanController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/levelselect/UnlockableLevel.h"
#include "game/services/VelmoraSession.h"
#include "game/movers/AutoRotator.h"
#include "game/pieces/Rotatable.h"
#include "game/scene/GameScene.h"
#include "game/services/AppReview.h"
#include "game/triggers/TouchTrigger.h"

namespace {
const eng::ResetRegistration s_reset(100, [] {
    LevelUnlockLogic::doNormalToWorldSelectSequence = false;
    LevelUnlockLogic::debugMode = false;
});
// The scene root raises the request when Zen, Rebuild or a windmill level ends.
const bool s_hookInstalled =
    (GameScene::hooks().requestWorldSelectPassage = [] { LevelUnlockLogic::doNormalToWorldSelectSequence = true; }, true);

constexpr int kDoorSteps = 9;          // Prelude at step 0 to Zen at step 9
constexpr float kRotationMargin = 15.0f; // degrees past the last door
}

void LevelUnlockLogic::Reflect(eng::TypeBuilder<LevelUnlockLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("rotator", &LevelUnlockLogic::rotator)
        .Field("normalSequence", &LevelUnlockLogic::normalSequence)
        .Field("finaleSequence", &LevelUnlockLogic::finaleSequence)
        .Field("normalToWorldSelectSequence", &LevelUnlockLogic::normalToWorldSelectSequence)
        .Field("finaleAutoRotator", &LevelUnlockLogic::finaleAutoRotator)
        .Field("finaleGround", &LevelUnlockLogic::finaleGround)
        .Field("forceShowEnding", &LevelUnlockLogic::forceShowEnding)
        .Field("forceShowLevelComplete", &LevelUnlockLogic::forceShowLevelComplete)
        .Field("forceShowAfterEnding", &LevelUnlockLogic::forceShowAfterEnding)
        .Target("ResetSave", &LevelUnlockLogic::ResetSave)
        .Target("ActivateDebugMode", &LevelUnlockLogic::ActivateDebugMode)
        .Target("DeActivateDebugMode", &LevelUnlockLogic::DeActivateDebugMode)
        .Target("StartNextLevelUnlockSequence", &LevelUnlockLogic::StartNextLevelUnlockSequence)
        .Target("SetNormalToWorldSelectSequence", &LevelUnlockLogic::SetNormalToWorldSelectSequence)
        .Target("PostNormalLevelSelectSequence", &LevelUnlockLogic::PostNormalLevelSelectSequence)
        .Target("RefreshLevelsState", &LevelUnlockLogic::RefreshLevelsState);
}

// Steps through the enum by value, so reordering the levels would change the order of play. Values
// from Zen up give None, which both callers here treat as nothing left to unlock.
LevelName LevelUnlockLogic::GetNextPlayableLevel(LevelName level) {
    const int value = static_cast<int>(level);
    if (level == LevelName::None || value >= static_cast<int>(LevelName::Zen)) return LevelName::None;
    if (level == LevelName::Prelude) return LevelName::Intro;
    return static_cast<LevelName>(value + 1);
}

// Values up to 3 all give angle 0; above that each value adds one snap. With a snapAngle of 30,
// value 7 is step 4 and gives 120 degrees.
float LevelUnlockLogic::DoorAngle(float snapAngle, LevelName level) {
    const int value = static_cast<int>(level);
    const int step = value >= 3 ? value - 3 : 0;
    return snapAngle * static_cast<float>(step);
}

// Copies the catalogue's request into the member because UpdateRotator clears showEnding once it
// has used it. Later refreshes still see the ending through forceShowEnding.
void LevelUnlockLogic::Awake() {
    forceShowEnding = forceShowEnding || LevelManager::Instance().showEnding;
    if (forceShowAfterEnding) doNormalToWorldSelectSequence = true;
}

void LevelUnlockLogic::Start() {
    SubscribeDimming(true);
    // The doors must be collected before UpdateRotator, which counts and refreshes them.
    CollectDoors();
    UpdateRotator(false);
    if (auto* rig = eng::FindObjectOfType<CameraPanController>()) rig->DisableCameraZoom();
    if (!forceShowEnding) GamerProfileIcon::Show();
}

void LevelUnlockLogic::OnDestroy() { SubscribeDimming(false); }

// One table serves both directions, so adding and removing cover the same pairs. The handlers are
// bound to this object and must not outlive it.
void LevelUnlockLogic::SubscribeDimming(bool subscribe) {
    GameScene* root = GameScene::instance();
    if (!root) return;
    const std::pair<SceneEvent, void (LevelUnlockLogic::*)()> handlers[] = {
        {SceneEvent::DisableScreenDimming, &LevelUnlockLogic::DisableScreenDimming},
        {SceneEvent::EnableScreenDimming, &LevelUnlockLogic::EnableScreenDimming},
    };
    for (const auto& [sceneEvent, method] : handlers) {
        SceneEventHandler* handler = root->GetEventHandler(sceneEvent);
        if (!handler) continue;
        if (subscribe) handler->EventReceived += {this, method};
        else handler->EventReceived -= {this, method};
    }
}

void LevelUnlockLogic::DisableScreenDimming() { eng::Screen::SetSleepTimeout(eng::SleepTimeout::NeverSleep); }

void LevelUnlockLogic::EnableScreenDimming() { eng::Screen::SetSleepTimeout(eng::SleepTimeout::SystemSetting); }

void LevelUnlockLogic::CollectDoors() {
    // Cleared first so that a second call cannot list a door twice, which would inflate the
    // unlocked count in UpdateRotator.
    unlockableLevels.clear();
    for (UnlockableLevel* door : eng::FindObjectsOfType<UnlockableLevel>()) unlockableLevels.emplace_back(door);
}

UnlockableLevel* LevelUnlockLogic::FindDoor(LevelName level) const {
    // None is turned away up front because a door whose levelName was left at its default would
    // otherwise match it.
    if (level == LevelName::None) return nullptr;
    for (const eng::Ref<UnlockableLevel>& door : unlockableLevels)
        if (door && door->levelName == level) return door.get();
    return nullptr;
}

void LevelUnlockLogic::RefreshLevelsState() {
    for (const eng::Ref<UnlockableLevel>& door : unlockableLevels)
        if (door && !door->animationTriggeredBySequence) door->RefreshState();
}

// The order matters: the count of unlocked doors feeds the angle, and turning the tower may
// rewrite the last played level that the completion part reads. The ending, when shown, replaces
// everything after it.
void LevelUnlockLogic::UpdateRotator(bool resetting) {
    LevelManager& levels = LevelManager::Instance();
    int unlocked = 0;
    for (const eng::Ref<UnlockableLevel>& door : unlockableLevels) {
        if (!door) continue;
        door->RefreshState();
        if (debugMode || levels.IsLevelUnlocked(door->levelName)) ++unlocked;
    }

    const bool ending = forceShowEnding || levels.showEnding;
    if (rotator) {
        // Lets the tower turn as far as the last door and a little beyond: a snapAngle of 30 gives
        // 30 * 9 + 15 = 285 degrees.
        rotator->maxRotation = rotator->snapAngle * kDoorSteps + kRotationMargin;
        LevelName faced = LevelManager::LastPlayedLevel();
        if (static_cast<int>(faced) >= static_cast<int>(LevelName::LevelSelectExpansion)) {
            // Back from the expansion or a windmill: face the highest unlocked door.
            LevelManager::SetLastPlayedLevel(LevelName::LevelSelect);
            // Adding 2 fits the offset of 3 in DoorAngle, so the count becomes a zero-based step:
            // one unlocked door gives value 3 and step 0, four give value 6 and step 3. This
            // relies on doors unlocking in order without gaps.
            faced = static_cast<LevelName>(unlocked + 2);
        }
        if (ending) faced = LevelName::Zen;
        rotator->SetCurrentAngle(DoorAngle(rotator->snapAngle, faced));
    }
    // Read after the turn, because a return from the expansion has just been rewritten to
    // LevelSelect there.
    const LevelName last = LevelManager::LastPlayedLevel();

    if (ending) {
        levels.showEnding = false;
        if (finaleGround) finaleGround->SetActive(true);
        if (rotator && finaleAutoRotator) rotator->minRotation = finaleAutoRotator->endAngle;
        if (rotator) {
            if (MoverAudio* audio = rotator->gameObject()->GetComponent<MoverAudio>()) {
                audio->audioEvent = "World/Movers/Global/Rotating/Auto/Normal";
                audio->SetMotionType(MoverAudio::MotionType::Rotate);
            }
        }
        // A reset refresh (the debug switches) keeps the ending on screen
        // without playing the finale again.
        if (!_finaleStarted && finaleSequence) {
            // Raised before the trigger, so a refresh coming from within the sequence cannot start
            // it again.
            _finaleStarted = true;
            finaleSequence->TriggerActions();
        }
        // Leaving here skips the arrival sequences, so a pending world-select passage stays
        // requested for a later arrival.
        return;
    }

    if (!resetting) {
        if (doNormalToWorldSelectSequence) {
            doNormalToWorldSelectSequence = false;
            if (normalToWorldSelectSequence) normalToWorldSelectSequence->TriggerActions();
        } else if (normalSequence) {
            normalSequence->TriggerActions();
        }
    }
    if (finaleGround) finaleGround->SetActive(false);
    for (AIController* crow : eng::FindObjectsOfType<AIController>()) crow->gameObject()->SetActive(false);

    if (!levels.IsLevelCompleted(last) && !forceShowLevelComplete) return;
    UnlockableLevel* door = FindDoor(last);
    const LevelName next = GetNextPlayableLevel(last);
    if (next == LevelName::None) return;
    TriggerableActionSequence* chosen = nullptr;
    if (!levels.HasShownLevelUnlock(next) || forceShowLevelComplete) {
        // RefreshState may already have played the open clip on this door. Closing it again lets
        // StartNextLevelUnlockSequence show the unlock as new.
        if (UnlockableLevel* nextDoor = FindDoor(next)) nextDoor->ShowClosed();
        if (door) chosen = door->firstCompleteSequence.get();
    } else if (door) {
        chosen = door->completeSequence.get();
    }
    if ((levels.showLevelComplete || forceShowLevelComplete) && chosen) chosen->TriggerActions();
}

// The unlock is recorded as shown before its sequence starts, so a repeated call returns early
// unless forceShowLevelComplete is set.
void LevelUnlockLogic::StartNextLevelUnlockSequence() {
    LevelManager& levels = LevelManager::Instance();
    const LevelName next = GetNextPlayableLevel(LevelManager::LastPlayedLevel());
    if (next == LevelName::None) return;
    if (levels.HasShownLevelUnlock(next) && !forceShowLevelComplete) return;
    levels.SetHasShownLevelUnlock(next);
    if (UnlockableLevel* door = FindDoor(next)) {
        door->animationTriggeredBySequence = true;
        if (door->unlockSequence) door->unlockSequence->TriggerActions();
    }
}

// The data goes first so that the refresh reads the cleared progress. The Prelude's button is
// triggered last, since RefreshState is what enables it when its door is unlocked.
void LevelUnlockLogic::ResetSave() {
    UserDataController::Instance().Reset();
    UpdateRotator(true);
    if (UnlockableLevel* prelude = FindDoor(LevelName::Prelude))
        if (prelude->button) prelude->button->Trigger();
}

void LevelUnlockLogic::ActivateDebugMode() {
    debugMode = true;
    UpdateRotator(true);
}

void LevelUnlockLogic::DeActivateDebugMode() {
    debugMode = false;
    UpdateRotator(true);
}

void LevelUnlockLogic::PostNormalLevelSelectSequence() {
    if (!LevelManager::Instance().IsLevelCompleted(LevelName::Draggers)) return;
    // The review prompt is offered at most once a day.
    AppReview::limitOnceADayForDebug = true;
    AppReview::RateAndReview(*this, false);
}

ENG_REGISTER_TYPE(LevelUnlockLogic);
