#pragma once
// The main page: the quit button is offered only where a window can be
// closed, that is in landscape.
#include "engine/core/Ref.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class MainPageController : public UIViewController {
public:
    static void Reflect(eng::TypeBuilder<MainPageController>& t);

    eng::Ref<UILayout> quitGameButton;

    void InitContent(UILayout& layout) override;
};
