/*
 * Holds the selected level and acts on it. SelectLevel has to come first, because both loading and
 * the resume choice read _selectedLevel. ChooseLoadLevelOrResumePrompt does not load anything
 * itself but triggers one of two sequences, while LoadSelectedLevel, reachable as an action target
 * under two names, asks the level manager for the load.
 */
#include "game/levelselect/LevelSelectLogic.h"

#include "engine/scene/Reflect.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/checkpoints/LevelProgress.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/levelselect/LevelTextSetter.h"
#include "game/services/VelmoraSession.h"

void LevelSelectLogic::Reflect(eng::TypeBuilder<LevelSelectLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("_selectedLevel", &LevelSelectLogic::_selectedLevel)
        .Field("levelTextSetter", &LevelSelectLogic::levelTextSetter)
        .Field("loadLevelSequence", &LevelSelectLogic::loadLevelSequence)
        .Field("showResumePromptSequence", &LevelSelectLogic::showResumePromptSequence)
        .Target("DoLoad", &LevelSelectLogic::LoadSelectedLevel)
        .Target("LoadSelectedLevel", &LevelSelectLogic::LoadSelectedLevel)
        .Target("ClearUnlockedLevelsAndRestart", &LevelSelectLogic::ClearUnlockedLevelsAndRestart)
        .Target("ChooseLoadLevelOrResumePrompt", &LevelSelectLogic::ChooseLoadLevelOrResumePrompt);
}

void LevelSelectLogic::SelectLevel(LevelName level) {
    _selectedLevel = level;
    if (levelTextSetter) levelTextSetter->SetTextForLevel(level);
    GamerProfileIcon::Hide();
}

void LevelSelectLogic::LoadSelectedLevel() { LevelManager::Instance().LoadLevel(_selectedLevel); }

void LevelSelectLogic::ClearUnlockedLevelsAndRestart() {
    UserDataController::Instance().Reset();
    // Selecting comes between the reset and the load, since LoadSelectedLevel would otherwise load
    // the level chosen before.
    SelectLevel(LevelName::Prelude);
    LoadSelectedLevel();
}

void LevelSelectLogic::ChooseLoadLevelOrResumePrompt() {
    // The prompt depends on the level alone: a last checkpoint in another level leads to the plain
    // load sequence.
    const bool resume = LevelProgress::GetLastCheckpointLevel() == _selectedLevel;
    TriggerableActionSequence* chosen = resume ? showResumePromptSequence.get() : loadLevelSequence.get();
    // If the chosen sequence is unset nothing happens; the other one is not used instead.
    if (chosen) chosen->TriggerActions();
}

ENG_REGISTER_TYPE(LevelSelectLogic);
