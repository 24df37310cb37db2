#pragma once
// The settings page: the desktop section (resolution and anti-aliasing
// drop-downs, saved through the display settings) in landscape or the
// handheld section in portrait, the current language's name on the
// language button, and the party-mode row. The games-service sign-in group
// is never offered in this edition.
//
// The party-mode settings are reached by name: `anniversarySettings` is any
// component with an action target "Init", run once with the page's content.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/device/PerformanceSettings.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class LanguageSelectPage;
class UIButton;
class UIDropdown;

class SettingsPage : public UIViewController {
public:
    static void Reflect(eng::TypeBuilder<SettingsPage>& t);

    eng::Ref<UILayout> googlePlayLoginGroup;
    eng::Ref<UIDropdown> resolutionDropdown;
    eng::Ref<UIDropdown> antiAliasingDropdown;
    eng::Ref<UIButton> languageButton;
    eng::Ref<UILayout> pcSettingsSection;
    eng::Ref<UILayout> mobileSettingsSection;
    eng::Ref<LanguageSelectPage> languageSelectPage;
    eng::Ref<eng::Behaviour> anniversarySettings;

    void Awake() override;
    void InitContent(UILayout& layout) override;
    void OnDestroy() override;
    void OnLanguageChanged(const std::string& newName);

    const std::vector<QLCommon::PerformanceSettings::Resolution>& resolutions() const { return _resolutions; }

    // The index of the last entry equal to the value, 0 when none is.
    template <class T> static int LastIndexOf(const std::vector<T>& list, const T& value) {
        int index = 0;
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (list[i] == value) index = i;
        return index;
    }

private:
    void FillResolutions();
    void FillAntiAliasing();
    void InitAnniversarySettings();

    std::vector<QLCommon::PerformanceSettings::Resolution> _resolutions;
    std::vector<QLCommon::PerformanceSettings::AALevel> _aaLevels;
    int _languageListener = 0;
    int _resolutionListener = 0;
    int _aaListener = 0;
};
