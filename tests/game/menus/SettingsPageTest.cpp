// The settings page's drop-downs filled from the display settings (the
// entry the screen matches, or the first when none does, without touching
// the screen), a choice saved through them, the language button following
// the language page, and the party-mode settings started by name.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "game/device/CommonPlayerPrefs.h"
#include "game/menus/SettingsPage.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIText.h"
#include "game/widgets/LanguageSelectPage.h"
#include "game/widgets/UIButton.h"
#include "game/widgets/UIDropdown.h"

// Stands for the party-mode settings, which the page reaches by name.
class InitProbe : public eng::Behaviour {
public:
    // Makes Init callable by its name, which is the only link between the settings page and this
    // type.
    static void Reflect(eng::TypeBuilder<InitProbe>& t) { t.Base<eng::Behaviour>().Target("Init", &InitProbe::Init); }
    void Init() { ++inits; }
    int inits = 0;
};
ENG_REGISTER_TYPE(InitProbe);

namespace {

using eng::GameObject;

class SettingsPageTest : public ::testing::Test {
protected:
    // Builds a new page and repoints both members to it. Some tests call it again in the middle of
    // their body to get a page that InitContent has not touched yet.
    void SetUp() override {
        eng::Screen::UseProfile(eng::DeviceProfile::Desktop());
        GameObject* go = GameObject::Create("Settings");
        page = go->AddComponent<UILayout>();
        settings = go->AddComponent<SettingsPage>();
        settings->resolutionDropdown = Dropdown("Resolution");
        settings->antiAliasingDropdown = Dropdown("AntiAliasing");
    }
    // Makes a drop-down below the current page, so page must be assigned before this is called.
    UIDropdown* Dropdown(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(page->transform(), false);
        go->AddComponent<UILayout>();
        return go->AddComponent<UIDropdown>();
    }
    static UIText* Label(GameObject* parent, const char* text) {
        GameObject* go = GameObject::Create("Label");
        go->transform()->SetParent(parent->transform(), false);
        go->AddComponent<UILayout>();
        // Added ahead of UIText, which passes its string on to the TextMesh of the same object.
        go->AddComponent<eng::TextMesh>();
        auto* label = go->AddComponent<UIText>();
        label->localisationMode = UIText::LocalisationMode::UseDefault;
        label->SetText(text);
        return label;
    }

    UILayout* page = nullptr;
    SettingsPage* settings = nullptr;
};

TEST_F(SettingsPageTest, TheResolutionListShowsTheScreenSizeOrTheFirstEntryWithoutResizing) {
    struct Case {
        int width, height;
        int index;
    };
    // 1600 x 900 is the third entry, hence index 2. 1000 x 700 and the upright 900 x 1600 match no
    // entry and fall back to 0, the same index that 1280 x 720 gets by a real match.
    const Case cases[] = {{1600, 900, 2}, {1920, 1080, 3}, {1280, 720, 0}, {1000, 700, 0}, {900, 1600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetUp();
        int requests = 0;
        // Counts the requests to resize the screen. It is installed before SetSize and
        // InitContent, and neither of them may raise the count: showing an entry must not be taken
        // for choosing it.
        eng::Screen::resolutionRequest = [&](int, int, bool) { ++requests; };
        eng::Screen::SetSize(c.width, c.height);
        settings->InitContent(*page);
        const UIDropdown& d = *settings->resolutionDropdown;
        EXPECT_EQ(d.options, (std::vector<std::string>{"1280 x 720", "1366 x 768", "1600 x 900", "1920 x 1080"}));
        EXPECT_EQ(d.value(), c.index);
        EXPECT_EQ(requests, 0);
        EXPECT_EQ(eng::Screen::width(), c.width);
        // The entry shown on opening is not saved either; only a choice made by the player writes
        // the key.
        EXPECT_FALSE(eng::SettingsStore::HasKey(QLCommon::CommonPlayerPrefs::RESOLUTION_X));
    }
}

TEST_F(SettingsPageTest, AListedChoiceIsSavedAndAnIndexPastTheListIsIgnored) {
    eng::Screen::SetSize(1000, 700);
    settings->InitContent(*page);
    UIDropdown& d = *settings->resolutionDropdown;
    // The drop-down reports the chosen index as text. The list has four entries, 0 to 3, so "9" is
    // dropped without saving, while "1" picks 1366 x 768 and stores its two numbers under separate
    // keys.
    d.onValueChanged.Invoke(std::string("9"));
    EXPECT_FALSE(eng::SettingsStore::HasKey(QLCommon::CommonPlayerPrefs::RESOLUTION_X));
    d.onValueChanged.Invoke(std::string("1"));
    EXPECT_EQ(eng::SettingsStore::GetInt(QLCommon::CommonPlayerPrefs::RESOLUTION_X), 1366);
    EXPECT_EQ(eng::SettingsStore::GetInt(QLCommon::CommonPlayerPrefs::RESOLUTION_Y), 768);
}

TEST_F(SettingsPageTest, TheAntiAliasingListShowsTheCurrentLevelAndSavesAChoice) {
    // The levels are 0, 2, 4 and 8, so level 4 is shown at index 2. Choosing index 3 applies and
    // stores the level 8, not the index.
    eng::QualitySettings::SetAntiAliasing(4);
    settings->InitContent(*page);
    UIDropdown& d = *settings->antiAliasingDropdown;
    EXPECT_EQ(d.options, (std::vector<std::string>{"0x", "2x", "4x", "8x"}));
    EXPECT_EQ(d.value(), 2);
    d.onValueChanged.Invoke(std::string("3"));
    EXPECT_EQ(eng::QualitySettings::antiAliasing(), 8);
    EXPECT_EQ(eng::SettingsStore::GetInt(QLCommon::CommonPlayerPrefs::ANTI_ALIASING), 8);
}

TEST_F(SettingsPageTest, TheLanguageButtonShowsEachNameTheLanguagePageRaises) {
    GameObject* buttonObject = GameObject::Create("LanguageButton");
    buttonObject->transform()->SetParent(page->transform(), false);
    buttonObject->AddComponent<UILayout>();
    settings->languageButton = buttonObject->AddComponent<UIButton>();
    // The label is a child of the button and is not handed to the settings page, which has to find
    // it through languageButton.
    UIText* label = Label(buttonObject, "English");
    auto* languages = GameObject::Create("Languages")->AddComponent<LanguageSelectPage>();
    settings->languageSelectPage = languages;
    settings->InitContent(*page);
    languages->onLanguageChanged.Invoke(std::string("Français"));
    EXPECT_EQ(label->text(), "Français");
    // The mesh is checked as well as the text, since no frame runs in between: the new name must
    // reach what is drawn within the same call.
    EXPECT_EQ(label->textMesh()->text, "Français");
}

TEST_F(SettingsPageTest, ThePartyModeSettingsAreStartedOnceAndAComponentWithoutInitIsLogged) {
    auto* probe = GameObject::Create("Party")->AddComponent<InitProbe>();
    settings->anniversarySettings = probe;
    settings->InitContent(*page);
    EXPECT_EQ(probe->inits, 1);

    // Starts over with a new page, so that the probe above is no longer assigned. The log capture
    // opens after this and counts only what the second InitContent writes.
    SetUp();
    eng::LogCapture log;
    // A UILayout offers no Init target, so the call by name fails; that must end in one logged
    // error and let InitContent return.
    settings->anniversarySettings = GameObject::Create("NotParty")->AddComponent<UILayout>();
    settings->InitContent(*page);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

} // namespace
