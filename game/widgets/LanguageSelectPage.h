#pragma once
// Stand-in: the language page's event alone. onLanguageChanged is raised
// after the player picks a language, with that language's display name.
#include "game/ui/UIEvent.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class LanguageSelectPage : public UIViewController {
public:
    static void Reflect(eng::TypeBuilder<LanguageSelectPage>& t);

    UIEvent onLanguageChanged;
};
