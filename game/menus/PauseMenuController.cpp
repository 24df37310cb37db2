/*
 * Picks one of two button groups when the content is set up, and gives the scene a
 * "HideAllPauseMenus" target that backs out one page per call. The pages' opacities are the only
 * record of what is open, so the hide sequences have to bring them down to 0 for the next call to
 * reach the page beneath.
 */
#include "game/menus/PauseMenuController.h"

#include <array>
#include <utility>

#include "engine/scene/Reflect.h"
#include "game/menus/PageOrientation.h"

void PauseMenuController::Reflect(eng::TypeBuilder<PauseMenuController>& t) {
    t.Base<UIViewController>()
        .Field("quitConfirmPage", &PauseMenuController::quitConfirmPage)
        .Field("hideQuitConfirmPage", &PauseMenuController::hideQuitConfirmPage)
        .Field("settingsPage", &PauseMenuController::settingsPage)
        .Field("hideSettingsPage", &PauseMenuController::hideSettingsPage)
        .Field("pauseMenuPage", &PauseMenuController::pauseMenuPage)
        .Field("hidePauseMenuPage", &PauseMenuController::hidePauseMenuPage)
        .Field("buttonsGroup_Mobile", &PauseMenuController::buttonsGroup_Mobile)
        .Field("buttonsGroup_PC", &PauseMenuController::buttonsGroup_PC)
        .Target("HideAllPauseMenus", &PauseMenuController::HideAllPauseMenus);
}

void PauseMenuController::InitContent(UILayout&) {
    const bool landscape = PageOrientation::Landscape();
    PageOrientation::SetActive(buttonsGroup_Mobile, !landscape);
    PageOrientation::SetActive(buttonsGroup_PC, landscape);
}

void PauseMenuController::HideAllPauseMenus() {
    // The array order is the priority. With settings and the pause menu both at opacity 1 and the
    // quit confirmation at 0, this call runs hideSettingsPage and leaves the pause menu alone.
    const std::array<std::pair<const eng::Ref<UILayout>*, const eng::Ref<TriggerableActionSequence>*>, 3> pages{{
        {&quitConfirmPage, &hideQuitConfirmPage},
        {&settingsPage, &hideSettingsPage},
        {&pauseMenuPage, &hidePauseMenuPage},
    }};
    for (const auto& [page, hide] : pages) {
        const UILayout* node = page->get();
        if (!node || node->opacity <= 0.0f) continue;
        if (TriggerableActionSequence* sequence = hide->get()) sequence->TriggerActions();
        // Stops at the first shown page even when it has no hide sequence, so a page beneath is
        // never hidden in its place.
        return;
    }
}

ENG_REGISTER_TYPE(PauseMenuController);
