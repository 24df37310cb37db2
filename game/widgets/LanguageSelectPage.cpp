#include "game/widgets/LanguageSelectPage.h"

#include "engine/scene/Reflect.h"

void LanguageSelectPage::Reflect(eng::TypeBuilder<LanguageSelectPage>& t) {
    t.Base<UIViewController>().Field("onLanguageChanged", &LanguageSelectPage::onLanguageChanged);
}

ENG_REGISTER_TYPE(LanguageSelectPage);
