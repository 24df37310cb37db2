#pragma once
// The pause menu: its button group for the orientation, and the back-out
// target that hides the topmost of its pages (quit confirmation, then
// settings, then the pause menu itself) by running that page's hide
// sequence. A page counts as shown while its opacity is above 0.
#include "engine/core/Ref.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class PauseMenuController : public UIViewController {
public:
    static void Reflect(eng::TypeBuilder<PauseMenuController>& t);

    eng::Ref<UILayout> quitConfirmPage;
    eng::Ref<TriggerableActionSequence> hideQuitConfirmPage;
    eng::Ref<UILayout> settingsPage;
    eng::Ref<TriggerableActionSequence> hideSettingsPage;
    eng::Ref<UILayout> pauseMenuPage;
    eng::Ref<TriggerableActionSequence> hidePauseMenuPage;
    eng::Ref<UILayout> buttonsGroup_Mobile;
    eng::Ref<UILayout> buttonsGroup_PC;

    void InitContent(UILayout& layout) override;
    void HideAllPauseMenus();
};
