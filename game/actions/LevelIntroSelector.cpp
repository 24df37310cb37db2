/*
 * Asks LevelManager whether the current level belongs to the expansion and triggers the matching
 * intro sequence. Both action targets hand their normal and expansion pair to StartChosen, which
 * decides afresh on each call, so the fade-out follows the level current at that moment, not the
 * choice made for the fade-in.
 */
#include "game/actions/LevelIntroSelector.h"

#include <string>

#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/levels/LevelManager.h"

void LevelIntroSelector::Reflect(eng::TypeBuilder<LevelIntroSelector>& t) {
    t.Base<eng::Behaviour>()
        .Field("normalLevelIntroFadeInSequence", &LevelIntroSelector::normalLevelIntroFadeInSequence)
        .Field("expansionLevelIntroFadeInSequence", &LevelIntroSelector::expansionLevelIntroFadeInSequence)
        .Field("normalLevelIntroFadeOutSequence", &LevelIntroSelector::normalLevelIntroFadeOutSequence)
        .Field("expansionLevelIntroFadeOutSequence", &LevelIntroSelector::expansionLevelIntroFadeOutSequence)
        .Target("LevelIntroFadeIn", &LevelIntroSelector::LevelIntroFadeIn)
        .Target("LevelIntroFadeOut", &LevelIntroSelector::LevelIntroFadeOut);
}

void LevelIntroSelector::LevelIntroFadeIn() {
    StartChosen(normalLevelIntroFadeInSequence.get(), expansionLevelIntroFadeInSequence.get(), "fade-in");
}

void LevelIntroSelector::LevelIntroFadeOut() {
    StartChosen(normalLevelIntroFadeOutSequence.get(), expansionLevelIntroFadeOutSequence.get(), "fade-out");
}

// The last argument only fills the error text, as in "no expansion fade-out sequence".
void LevelIntroSelector::StartChosen(TriggerableActionSequence* normal, TriggerableActionSequence* expansion, const char* what) {
    LevelManager& levels = LevelManager::Instance();
    const bool isExpansion = levels.IsExpansionLevel(LevelManager::CurrentLevel());
    TriggerableActionSequence* chosen = isExpansion ? expansion : normal;
    // There is no fallback to the other sequence: an unset expansion reference shows up only once
    // an expansion level asks for it.
    if (!chosen) {
        D::Error(std::string("LevelIntroSelector: no ") + (isExpansion ? "expansion " : "normal ") + what + " sequence",
                 this);
        return;
    }
    chosen->TriggerActions();
}

ENG_REGISTER_TYPE(LevelIntroSelector);
