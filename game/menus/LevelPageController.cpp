/*
 * Adjusts the level page when InitContent runs, and only if disablePauseMenuOnMobile is set;
 * otherwise the buttons and the opacity stay as they were. Portrait returns early, so the opacity
 * and the quit button are touched in landscape alone.
 */
#include "game/menus/LevelPageController.h"

#include "engine/scene/Reflect.h"
#include "game/menus/PageOrientation.h"

void LevelPageController::Reflect(eng::TypeBuilder<LevelPageController>& t) {
    t.Base<UIViewController>()
        .Field("pauseButton", &LevelPageController::pauseButton)
        .Field("quitLevelButton", &LevelPageController::quitLevelButton)
        .Field("disablePauseMenuOnMobile", &LevelPageController::disablePauseMenuOnMobile);
}

void LevelPageController::InitContent(UILayout& layout) {
    if (!disablePauseMenuOnMobile) return;
    if (!PageOrientation::Landscape()) {
        PageOrientation::SetActive(pauseButton, false);
        return;
    }
    layout.opacity = 1.0f;
    PageOrientation::SetActive(quitLevelButton, false);
}

ENG_REGISTER_TYPE(LevelPageController);
