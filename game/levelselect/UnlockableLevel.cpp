/*
 * Keeps one door in step with the saved progress. RefreshState derives the door's state from
 * LevelManager and the debug switch, then applies it to the button and the clip, and sets the icon
 * from completion. LevelUnlockLogic calls it for its doors and starts their sequences itself,
 * setting animationTriggeredBySequence when an unlock sequence takes over. SelectLevel, callable
 * by name, passes the door's level on to LevelSelectLogic.
 */
#include "game/levelselect/UnlockableLevel.h"

#include "engine/anim/Animation.h"
#include "engine/scene/Reflect.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/levels/LevelManager.h"
#include "game/levelselect/LevelSelectLogic.h"
#include "game/levelselect/LevelUnlockLogic.h"
#include "game/movers/AutoInterp.h"
#include "game/triggers/TouchTrigger.h"

ENG_REGISTER_ENUM(UnlockableLevel::LevelUnlockState, {{"Locked", UnlockableLevel::LevelUnlockState::Locked},
                                                     {"Unlocked", UnlockableLevel::LevelUnlockState::Unlocked},
                                                     {"Invisible", UnlockableLevel::LevelUnlockState::Invisible}});

void UnlockableLevel::Reflect(eng::TypeBuilder<UnlockableLevel>& t) {
    t.Base<eng::Behaviour>()
        .Field("levelName", &UnlockableLevel::levelName)
        .Field("levelSelectLogic", &UnlockableLevel::levelSelectLogic)
        .Field("clipOpen", &UnlockableLevel::clipOpen)
        .Field("clipClosed", &UnlockableLevel::clipClosed)
        .Field("clipUnlock", &UnlockableLevel::clipUnlock)
        .Field("unlockSequence", &UnlockableLevel::unlockSequence)
        .Field("firstCompleteSequence", &UnlockableLevel::firstCompleteSequence)
        .Field("completeSequence", &UnlockableLevel::completeSequence)
        .Field("unlockAnimation", &UnlockableLevel::unlockAnimation)
        .Field("button", &UnlockableLevel::button)
        .Field("iconInterp", &UnlockableLevel::iconInterp)
        .Field("unlockAnimationDuration", &UnlockableLevel::unlockAnimationDuration)
        .Field("animationTriggeredBySequence", &UnlockableLevel::animationTriggeredBySequence)
        .Field("_state", &UnlockableLevel::_state)
        .Target("ShowClosed", &UnlockableLevel::ShowClosed)
        .Target("SelectLevel", &UnlockableLevel::SelectLevel);
}

void UnlockableLevel::RefreshState() {
    if (levelName == LevelName::None) return;
    const LevelManager& levels = LevelManager::Instance();
    if (levels.IsLevelUnlocked(levelName) || LevelUnlockLogic::debugMode) {
        _state = LevelUnlockState::Unlocked;
    } else {
        // Invisible is the starting point, and a single unlocked precursor is enough to raise it
        // to Locked. A level that is not unlocked and has no precursors stays Invisible, though
        // its closed clip plays just the same.
        _state = LevelUnlockState::Invisible;
        for (LevelName precursor : levels.GetLevelPrecursors(levelName))
            if (levels.IsLevelUnlocked(precursor)) _state = LevelUnlockState::Locked;
    }
    if (!animationTriggeredBySequence) {
        const bool open = _state == LevelUnlockState::Unlocked;
        if (button) button->SetEnabled(open);
        PlayClip(open ? clipOpen : clipClosed);
    }
    // The icon follows completion, not unlocking, so debug mode opens a door without marking it
    // completed.
    if (iconInterp) iconInterp->interpAmount = levels.IsLevelCompleted(levelName) ? 1.0f : 0.0f;
}

void UnlockableLevel::ShowClosed() { PlayClip(clipClosed); }

void UnlockableLevel::SelectLevel() {
    if (levelSelectLogic) levelSelectLogic->SelectLevel(levelName);
}

void UnlockableLevel::PlayClip(const eng::Asset<eng::AnimationClip>& clip) {
    if (!unlockAnimation || !clip) return;
    // The clip is registered under its own name on first use and found by that name afterwards, so
    // the clips of one door need distinct names.
    if (!unlockAnimation->GetState(clip->name)) unlockAnimation->AddClip(clip, clip->name);
    unlockAnimation->Play(clip->name);
}

ENG_REGISTER_TYPE(UnlockableLevel);
