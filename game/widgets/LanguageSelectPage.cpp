/*
 * InitContent builds the page: it filters the languages, clones one button per entry, then labels,
 * wires and places them. _availableLanguages is the state the rest leans on: its order and size
 * give the column and row of both the buttons and the indicator, so it must be filled before
 * halfCount is used. A press runs SelectLanguage, which saves the choice, tells the UI root and
 * the listeners, and moves the indicator.
 */
#include "game/widgets/LanguageSelectPage.h"

#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "game/core/D.h"
#include "game/localisation/LocalisationManager.h"
#include "game/ui/UICamera.h"
#include "game/ui/UIText.h"
#include "game/widgets/UIButton.h"

void LanguageSelectPage::Reflect(eng::TypeBuilder<LanguageSelectPage>& t) {
    t.Base<UIViewController>()
        .Field("_localisationSettings", &LanguageSelectPage::_localisationSettings)
        .Field("languageButtonList", &LanguageSelectPage::languageButtonList)
        .Field("selectionIndicator", &LanguageSelectPage::selectionIndicator)
        .Field("languagePanel", &LanguageSelectPage::languagePanel)
        .Field("onLanguageChanged", &LanguageSelectPage::onLanguageChanged);
}

// Keeps the order of SupportedLanguages, which becomes the button order. The pointers come from
// the settings and are not owned by the list.
std::vector<const LanguageData*> LanguageSelectPage::ListedLanguages(const LocalisationSettings& settings) const {
    std::vector<const LanguageData*> listed;
    for (DeviceLanguage language : settings.SupportedLanguages()) {
        const std::string name = LocalisationManager::GetLanguageString(language);
        const LanguageData* data = settings.GetLanguageData(language);
        if (!data) {
            D::Error("LanguageSelectPage on", objectName(), ": no name record for", name, "; it gets no button", this);
            continue;
        }
        if (!LocalisationManager::Instance().GetOverrideFromLanguage(language)) {
            D::Error("LanguageSelectPage on", objectName(), ": no font record for", name, "; it gets no button", this);
            continue;
        }
        listed.push_back(data);
    }
    return listed;
}

void LanguageSelectPage::InitContent(UILayout&) {
    UILayout* list = languageButtonList.get();
    const LocalisationSettings* settings = _localisationSettings.get();
    // The shared settings resource is loaded just when the page's data names none; the pointer is
    // then read again, as the one above was null.
    if (!settings) _localisationSettings = eng::Asset<LocalisationSettings>::Load(LocalisationSettings::kResourceName);
    settings = _localisationSettings.get();
    if (!list || !settings) {
        D::Error("LanguageSelectPage on", objectName(), ": it needs a languageButtonList and the localisation settings",
                 this);
        return;
    }
    UILayout* templateButton = list->GetChild(0);
    if (!templateButton) {
        D::Error("LanguageSelectPage on", objectName(), ": its languageButtonList has no template button", this);
        return;
    }
    const std::vector<const LanguageData*> listed = ListedLanguages(*settings);
    // The same filtered list fills _availableLanguages, so index i means the same language for a
    // button and for the indicator.
    _availableLanguages.clear();
    for (const LanguageData* data : listed) _availableLanguages.push_back(data->language);
    const int n = static_cast<int>(listed.size());
    _buttonHeight = templateButton->layoutHeight;

    // Starts at 1 because the template itself serves the first language: 5 languages need 4
    // clones. If a clone fails the loop stops, and the loop below is bounded by the children that
    // exist.
    for (int i = 1; i < n; ++i) {
        eng::GameObject* clone = eng::SceneFile::Instantiate(*templateButton->gameObject(), list->transform());
        UILayout* node = clone ? clone->GetComponent<UILayout>() : nullptr;
        if (!node) break;
        list->AddChild(node);
        node->OnSpawnedAtRuntime();
    }

    const DeviceLanguage current = LocalisationManager::Instance().currentLanguage();
    const LanguageData* selected = nullptr;
    const int half = halfCount();
    // Child i is paired with language i, so the list must hold nothing but the template before the
    // clones are added.
    for (int i = 0; i < n && i < list->childLayoutCount(); ++i) {
        UILayout* child = list->GetChild(i);
        const LanguageData& data = *listed[i];
        if (!child) continue;
        // With 5 languages half is 2: entries 0 and 1 take rows 0 and 1 on the left, entries 2, 3
        // and 4 take rows 0, 1 and 2 on the right.
        const bool left = i < half;
        const int row = left ? i : i - half;
        if (UIText* text = child->gameObject()->GetComponentInChildren<UIText>(true)) {
            // The name as it is, in its own script, whatever the current language.
            text->localisationMode = UIText::LocalisationMode::UseDefault;
            text->SetText(data.displayName);
            // The label is in the button's own language, so it takes that language's font instead
            // of the current one's.
            if (auto fonts = LocalisationManager::Instance().GetOverrideFromLanguage(data.language))
                text->ForceFont(fonts->sansSerifFont);
            if (eng::TextMesh* mesh = text->textMesh()) {
                mesh->alignment = left ? eng::TextAlignment::Left : eng::TextAlignment::Right;
                mesh->anchor = left ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::MiddleRight;
            }
        }
        if (UIButton* button = child->gameObject()->GetComponentInChildren<UIButton>(true)) {
            // Copied so that the listener, which runs long after this loop, holds its own values
            // instead of a reference to the loop's data. It also holds this page, which must
            // outlive the button's event.
            const DeviceLanguage language = data.language;
            const std::string displayName = data.displayName;
            button->onPressedUIEvent.AddListener(
                [this, language, displayName](const std::optional<std::string>&) { SelectLanguage(language, displayName); });
        }
        if (data.language == current) selected = &data;
        child->horizontalAlignMode = left ? UILayout::HorizontalAlignMode::ParentLeft : UILayout::HorizontalAlignMode::ParentRight;
        child->layoutWidthMode = UILayout::SizeMode::Fixed;
        child->layoutWidth = list->layoutWidth * 0.5f;
        child->verticalAlignMode = UILayout::VerticalAlignMode::ParentTop;
        // Rows are spaced by the button's own height, while the indicator uses _buttonHeight; the
        // two line up because the clones keep the template's height.
        child->layoutMarginTop = child->layoutHeight * static_cast<float>(row);
    }

    list->layoutHeightMode = UILayout::SizeMode::Fixed;
    // Rounded up to hold the longer right column: 5 buttons need 3 rows.
    list->layoutHeight = _buttonHeight * static_cast<float>((n + 1) / 2);
    // The height is added to what the panel already has, so this relies on InitContent running
    // once for a page.
    if (n % 2 == 1)
        if (UILayout* panel = languagePanel.get()) panel->layoutHeight += _buttonHeight + kOddRowPadding;

    // A current language the page does not list shows no indicator and raises nothing.
    if (!selected) return;
    UpdateSelectionIndicatorPosition(selected->language);
    onLanguageChanged.Invoke(selected->displayName);
}

// Repeats the column and row sums of InitContent for one language. A language that is not listed
// leaves the indicator where it was.
void LanguageSelectPage::UpdateSelectionIndicatorPosition(DeviceLanguage language) {
    UILayout* indicator = selectionIndicator.get();
    if (!indicator) return;
    const int half = halfCount();
    for (int i = 0; i < static_cast<int>(_availableLanguages.size()); ++i) {
        if (_availableLanguages[i] != language) continue;
        const bool left = i < half;
        const int row = left ? i : i - half;
        indicator->horizontalAlignMode =
            left ? UILayout::HorizontalAlignMode::ParentLeft : UILayout::HorizontalAlignMode::ParentRight;
        // The second term centres the indicator in its row: with buttons 80 high, an indicator of
        // 20 and row 2, the margin is 160 + 30 = 190.
        indicator->layoutMarginTop =
            _buttonHeight * static_cast<float>(row) + (_buttonHeight - indicator->layoutHeight) * 0.5f;
        return;
    }
}

// Pressing the current language does nothing: no save and no event. Otherwise the manager is
// changed first, so that the UI root and the listeners called after it find the new language in
// place.
void LanguageSelectPage::SelectLanguage(DeviceLanguage language, const std::string& displayName) {
    LocalisationManager& manager = LocalisationManager::Instance();
    if (language == manager.currentLanguage()) return;
    manager.SetAndSaveCurrentLanguage(language);
    if (UICamera* root = UICamera::Find()) root->OnLanguageChanged();
    onLanguageChanged.Invoke(displayName);
    UpdateSelectionIndicatorPosition(language);
    if (UILayout* indicator = selectionIndicator.get())
        if (UILayout* parent = indicator->parentLayout()) {
            // The indicator's new margin and alignment are only stored values until its parent is
            // laid out again.
            parent->Unfinalise();
            parent->Layout();
        }
}

ENG_REGISTER_TYPE(LanguageSelectPage);
