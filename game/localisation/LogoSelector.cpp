/*
 * Switches the children of each logo piece so that the one named after the wanted variant is
 * active. It does so once at start and again at each language change, and its naming rule also
 * serves LogoAnimator.
 */
#include "game/localisation/LogoSelector.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/localisation/LocalisationManager.h"

void LogoSelector::Reflect(eng::TypeBuilder<LogoSelector>& t) {
    t.Base<eng::Behaviour>().Field("logoPieces", &LogoSelector::logoPieces);
}

// French gives "Default" and ChineseSimplified gives "ChineseSimplified"; the scene objects must
// carry exactly these names.
std::string LogoSelector::VariantName(DeviceLanguage language) {
    if (language == DeviceLanguage::ChineseSimplified || language == DeviceLanguage::ChineseTraditional)
        return LocalisationManager::GetLanguageString(language);
    return kDefaultVariant;
}

void LogoSelector::Start() {
    LocalisationManager& manager = LocalisationManager::Instance();
    manager.onLanguageChanged().Add(this, [this](DeviceLanguage language) { OnLanguageChanged(language); });
    OnLanguageChanged(manager.currentLanguage());
}

void LogoSelector::OnLanguageChanged(DeviceLanguage language) {
    const std::string wanted = VariantName(language);
    for (const auto& piece : logoPieces) {
        eng::Transform* t = piece.get();
        if (!t) continue;
        // A piece without a child of the wanted name ends up with all its children hidden, as
        // there is no second try with the default variant.
        for (eng::Transform* child : t->children()) child->gameObject()->SetActive(child->gameObject()->name() == wanted);
    }
}

ENG_REGISTER_TYPE(LogoSelector);
