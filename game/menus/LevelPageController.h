#pragma once
// The in-level page with the pause button. An edition that has no pause
// menu on handhelds hides the pause button in portrait; elsewhere the page
// shows at once and offers no quit-level button.
#include "engine/core/Ref.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class LevelPageController : public UIViewController {
public:
    static void Reflect(eng::TypeBuilder<LevelPageController>& t);

    eng::Ref<UILayout> pauseButton;
    eng::Ref<UILayout> quitLevelButton;
    bool disablePauseMenuOnMobile = false;

    void InitContent(UILayout& layout) override;
};
