/*
 * Sets the quit button's object active or inactive from the orientation at the moment InitContent
 * runs; a page without that button is left alone.
 */
#include "game/menus/MainPageController.h"

#include "engine/scene/Reflect.h"
#include "game/menus/PageOrientation.h"

void MainPageController::Reflect(eng::TypeBuilder<MainPageController>& t) {
    t.Base<UIViewController>().Field("quitGameButton", &MainPageController::quitGameButton);
}

void MainPageController::InitContent(UILayout&) { PageOrientation::SetActive(quitGameButton, PageOrientation::Landscape()); }

ENG_REGISTER_TYPE(MainPageController);
