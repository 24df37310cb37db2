#pragma once
// The level chosen on the level select: its title texts, and loading it or
// offering to resume it when the last checkpoint lies in it.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/levelnames/LevelName.h"

namespace eng { template <class T> class TypeBuilder; }
class LevelTextSetter;
class TriggerableActionSequence;

class LevelSelectLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LevelSelectLogic>& t);

    LevelName _selectedLevel = LevelName::None;
    eng::Ref<LevelTextSetter> levelTextSetter;
    eng::Ref<TriggerableActionSequence> loadLevelSequence;
    eng::Ref<TriggerableActionSequence> showResumePromptSequence;

    void SelectLevel(LevelName level);
    void LoadSelectedLevel();
    void ClearUnlockedLevelsAndRestart();
    void ChooseLoadLevelOrResumePrompt();
};
