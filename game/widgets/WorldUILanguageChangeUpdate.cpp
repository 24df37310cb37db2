/*
 * Subscribes a text to the page's language event in Start and undoes it in OnDestroy, with the
 * listener id as the link between the two.
 */
#include "game/widgets/WorldUILanguageChangeUpdate.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/ui/UIText.h"
#include "game/widgets/LanguageSelectPage.h"

void WorldUILanguageChangeUpdate::Reflect(eng::TypeBuilder<WorldUILanguageChangeUpdate>& t) {
    t.Base<eng::Behaviour>().Field("_languageSelectPage", &WorldUILanguageChangeUpdate::_languageSelectPage);
}

void WorldUILanguageChangeUpdate::Start() {
    _ui = gameObject()->GetComponent<UIText>();
    LanguageSelectPage* page = _languageSelectPage.get();
    // Without a page or a text nothing is subscribed: _listener stays 0 and OnDestroy returns
    // early.
    if (!page || !_ui) return;
    _listener = page->onLanguageChanged.AddListener([this](const std::optional<std::string>&) {
        if (UIText* text = _ui.get()) text->OnLanguageChanged();
    });
}

void WorldUILanguageChangeUpdate::OnDestroy() {
    if (_listener == 0) return;
    // A page destroyed first took its listeners with it.
    if (LanguageSelectPage* page = _languageSelectPage.get()) page->onLanguageChanged.RemoveListener(_listener);
    // Back to 0, so subscribed() turns false and a second call does nothing.
    _listener = 0;
}

ENG_REGISTER_TYPE(WorldUILanguageChangeUpdate);
