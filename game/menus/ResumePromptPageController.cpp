/*
 * Offers the scene a "ResetProgress" target that passes straight to LevelProgress::ClearProgress;
 * this component keeps no state about the progress itself and asks for no confirmation.
 */
#include "game/menus/ResumePromptPageController.h"

#include "engine/scene/Reflect.h"
#include "game/checkpoints/LevelProgress.h"
#include "game/ui/UIText.h"

void ResumePromptPageController::Reflect(eng::TypeBuilder<ResumePromptPageController>& t) {
    t.Base<eng::Behaviour>()
        .Field("chapterNameLabel", &ResumePromptPageController::chapterNameLabel)
        .Target("ResetProgress", &ResumePromptPageController::ResetProgress);
}

void ResumePromptPageController::ResetProgress() { LevelProgress::ClearProgress(); }

ENG_REGISTER_TYPE(ResumePromptPageController);
