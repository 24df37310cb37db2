#pragma once
// The language page: one button per offered language, labelled with the
// language's own name in its own script, in two columns (the first half,
// rounded down, on the left), an indicator beside the current language,
// and a change of language on a press. The buttons are clones of the list's
// first child, made once when the UI root starts.
//
// A language with no name record or no font record gets no button (logged):
// the page lists the others. onLanguageChanged is raised with the current
// language's display name once the page is built and after each choice.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Resources.h"
#include "game/localisation/DeviceLanguage.h"
#include "game/localisation/LocalisationSettings.h"
#include "game/ui/UIEvent.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class LanguageSelectPage : public UIViewController {
public:
    // Added below the panel's height for the lone last row of an odd count.
    static constexpr float kOddRowPadding = 30.0f;

    static void Reflect(eng::TypeBuilder<LanguageSelectPage>& t);

    eng::Asset<LocalisationSettings> _localisationSettings;
    eng::Ref<UILayout> languageButtonList;
    eng::Ref<UILayout> selectionIndicator;
    eng::Ref<UILayout> languagePanel;
    UIEvent onLanguageChanged;
    std::vector<DeviceLanguage> _availableLanguages;

    void InitContent(UILayout& layout) override;
    void SelectLanguage(DeviceLanguage language, const std::string& displayName);
    void UpdateSelectionIndicatorPosition(DeviceLanguage language);

private:
    // The offered languages that have a name and a font record, in page order.
    std::vector<const LanguageData*> ListedLanguages(const LocalisationSettings& settings) const;
    int halfCount() const { return static_cast<int>(_availableLanguages.size()) / 2; }

    float _buttonHeight = 0.0f;
};
