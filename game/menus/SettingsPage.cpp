/*
 * Fills the settings page's controls from the current settings and writes the player's choices
 * back. Awake chooses the section for the orientation, then InitContent subscribes to the language
 * page, fills the two drop-downs and runs the party-mode component's "Init". The lists
 * _resolutions and _aaLevels run parallel to the drop-down options, so the index an event carries
 * selects the entry to save. The listeners capture this page, which is why their ids are kept and
 * OnDestroy removes them.
 */
#include "game/menus/SettingsPage.h"

#include <string>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/menus/PageOrientation.h"
#include "game/ui/UIText.h"
#include "game/widgets/LanguageSelectPage.h"
#include "game/widgets/UIButton.h"
#include "game/widgets/UIDropdown.h"

using QLCommon::PerformanceSettings;

namespace {

// The option index an event carries, or -1.
int IndexOf(const std::optional<std::string>& value) {
    // The event carries the index as text: "2" gives 2. No value, text that does not start with a
    // number, or a number too large for int gives -1, as std::stoi reports the last two by
    // throwing.
    if (!value) return -1;
    try {
        return std::stoi(*value);
    } catch (const std::exception&) {
        return -1;
    }
}

// The entry an event's option index names, or null.
template <class T> const T* Chosen(const std::vector<T>& list, const std::optional<std::string>& value) {
    const int index = IndexOf(value);
    // The bounds check turns -1 and an index past the end into null, so the callers save nothing;
    // with three entries, 2 is the last index accepted. The pointer refers into the list and holds
    // only until that list is refilled.
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

} // namespace

void SettingsPage::Reflect(eng::TypeBuilder<SettingsPage>& t) {
    t.Base<UIViewController>()
        .Field("googlePlayLoginGroup", &SettingsPage::googlePlayLoginGroup)
        .Field("resolutionDropdown", &SettingsPage::resolutionDropdown)
        .Field("antiAliasingDropdown", &SettingsPage::antiAliasingDropdown)
        .Field("languageButton", &SettingsPage::languageButton)
        .Field("pcSettingsSection", &SettingsPage::pcSettingsSection)
        .Field("mobileSettingsSection", &SettingsPage::mobileSettingsSection)
        .Field("languageSelectPage", &SettingsPage::languageSelectPage)
        .Field("anniversarySettings", &SettingsPage::anniversarySettings)
        .Message("OnLanguageChanged", &SettingsPage::OnLanguageChanged);
}

// The orientation is read once here, and exactly one of the two sections gets switched on; a later
// change of orientation is not followed by this code.
void SettingsPage::Awake() {
    const bool landscape = PageOrientation::Landscape();
    PageOrientation::SetActive(pcSettingsSection, landscape);
    PageOrientation::SetActive(mobileSettingsSection, !landscape);
    PageOrientation::SetActive(googlePlayLoginGroup, false);
}

void SettingsPage::InitContent(UILayout&) {
    if (LanguageSelectPage* page = languageSelectPage.get())
        _languageListener = page->onLanguageChanged.AddListener([this](const std::optional<std::string>& name) {
            // An event without a name becomes an empty string, which blanks the label on the
            // language button.
            OnLanguageChanged(name.value_or(std::string()));
        });
    FillResolutions();
    FillAntiAliasing();
    InitAnniversarySettings();
}

void SettingsPage::FillResolutions() {
    UIDropdown* dropdown = resolutionDropdown.get();
    if (!dropdown) return;
    // Kept as a member because the listener below looks the chosen index up in it long after this
    // method returns. Options must be added in the same order, one for each entry.
    _resolutions = PerformanceSettings::Instance().GetAvailableResolutions();
    dropdown->options.clear();
    for (const auto& r : _resolutions)
        dropdown->options.push_back(std::to_string(r.width) + " x " + std::to_string(r.height));
    // Preselects the entry equal to the current screen size. With 1280 x 720 and 1920 x 1080
    // listed, a 1920 x 1080 screen gives 1; a size not in the list gives 0, so the first entry is
    // shown.
    const int index = LastIndexOf(_resolutions, PerformanceSettings::Resolution{eng::Screen::width(), eng::Screen::height()});
    dropdown->UpdateOptions();
    dropdown->SetValue(index);
    // Subscribed after SetValue, so the initial selection cannot come back through this listener
    // and be saved as if the player had chosen it.
    _resolutionListener = dropdown->onValueChanged.AddListener([this](const std::optional<std::string>& value) {
        if (const auto* resolution = Chosen(_resolutions, value))
            PerformanceSettings::Instance().SetAndSaveResolution(*resolution);
    });
}

void SettingsPage::FillAntiAliasing() {
    UIDropdown* dropdown = antiAliasingDropdown.get();
    if (!dropdown) return;
    _aaLevels = PerformanceSettings::Instance().GetAvailableAntiAliasingLevels();
    dropdown->options.clear();
    // The enum's numeric value is the label, so a level whose value is 4 reads "4x"; the same
    // value is what gets saved below.
    for (auto level : _aaLevels) dropdown->options.push_back(std::to_string(static_cast<int>(level)) + "x");
    const auto current = static_cast<PerformanceSettings::AALevel>(PerformanceSettings::Instance().currentAALevel());
    const int index = LastIndexOf(_aaLevels, current);
    dropdown->UpdateOptions();
    dropdown->SetValue(index);
    _aaListener = dropdown->onValueChanged.AddListener([this](const std::optional<std::string>& value) {
        if (const auto* level = Chosen(_aaLevels, value))
            PerformanceSettings::Instance().SetAndSaveAntiAliasingLevel(static_cast<int>(*level));
    });
}

void SettingsPage::InitAnniversarySettings() {
    eng::Behaviour* settings = anniversarySettings.get();
    if (!settings) return;
    const eng::TypeInfo* type = settings->typeInfo();
    // Looking the target up by its reflected name spares this page from knowing the component's
    // class. A component without it is reported, and the rest of the page keeps working.
    const eng::TargetInfo* init = type ? type->FindTarget("Init") : nullptr;
    if (!init) {
        D::Error("SettingsPage on", objectName(), ": its anniversarySettings has no action target \"Init\"", this);
        return;
    }
    init->invoke(settings);
}

// Reached both from the language page's listener and as the "OnLanguageChanged" message; a missing
// button or label is skipped.
void SettingsPage::OnLanguageChanged(const std::string& newName) {
    UIButton* button = languageButton.get();
    if (!button) return;
    if (UIText* label = button->gameObject()->GetComponentInChildren<UIText>(true)) label->SetText(newName);
}

void SettingsPage::OnDestroy() {
    // The page and drop-downs may have gone first, taking their listeners.
    if (LanguageSelectPage* page = languageSelectPage.get(); page && _languageListener)
        page->onLanguageChanged.RemoveListener(_languageListener);
    if (UIDropdown* d = resolutionDropdown.get(); d && _resolutionListener) d->onValueChanged.RemoveListener(_resolutionListener);
    if (UIDropdown* d = antiAliasingDropdown.get(); d && _aaListener) d->onValueChanged.RemoveListener(_aaListener);
    // An id of 0 means not subscribed, so clearing the ids keeps a second call from removing a
    // listener again.
    _languageListener = _resolutionListener = _aaListener = 0;
}

ENG_REGISTER_TYPE(SettingsPage);
