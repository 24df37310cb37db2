#pragma once
// Starts the level intro fade of the main game or of the expansion chapter,
// by the current level's catalogue entry.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/TriggerableActionSequence.h"

namespace eng { template <class T> class TypeBuilder; }

class LevelIntroSelector : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LevelIntroSelector>& t);

    eng::Ref<TriggerableActionSequence> normalLevelIntroFadeInSequence;
    eng::Ref<TriggerableActionSequence> expansionLevelIntroFadeInSequence;
    eng::Ref<TriggerableActionSequence> normalLevelIntroFadeOutSequence;
    eng::Ref<TriggerableActionSequence> expansionLevelIntroFadeOutSequence;

    // Action targets: start the chosen sequence and do not wait for it.
    void LevelIntroFadeIn();
    void LevelIntroFadeOut();

private:
    void StartChosen(TriggerableActionSequence* normal, TriggerableActionSequence* expansion, const char* what);
};
