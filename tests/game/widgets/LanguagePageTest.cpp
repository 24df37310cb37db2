// The language page built from the offered languages: its two columns for
// one, four and thirteen languages, the panel's extra row for an odd count,
// each name in its own font, the indicator, a choice (and a press on the
// current language, which changes nothing), and languages the page cannot
// show (no name record, or no fonts at all), which get no button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/localisation/LocalisationManager.h"
#include "game/localisation/LocalisationSettings.h"
#include "game/ui/UICamera.h"
#include "game/ui/UIText.h"
#include "game/widgets/LanguageSelectPage.h"
#include "game/widgets/UIButton.h"

namespace {

using eng::GameObject;
using HAlign = UILayout::HorizontalAlignMode;

// The row pitch the tests expect: row r of a column starts at r times this height, so row 6 starts
// at 480.
constexpr float kButtonHeight = 80.0f;
// Halved between the two columns, so a button is expected to come out 300 wide.
constexpr float kListWidth = 600.0f;
constexpr float kPanelHeight = 500.0f;
// Less than a button's height, so the centred indicator sits (80 - 20) / 2 = 30 below the top of
// its row.
constexpr float kIndicatorHeight = 20.0f;

// Builds the page's tree by hand: a panel holding the list and the indicator, and in the list one
// template button with a label. No frame is run here. A test loads a language, calls Page, then
// calls InitContent itself, and reads the result from the layout fields.
class LanguagePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::SetSize(1080, 1920);
        GameObject* go = GameObject::Create(UICamera::kObjectName);
        go->AddComponent<eng::Camera>()->orthographic = true;
        root = go->AddComponent<UICamera>();
        project = LocalisationSettings::Load();
        // The tests and Page read through this pointer without checking it. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_NE(project, nullptr);
    }
    // Brings in the strings and the localised fonts together. The last test leaves this call out
    // to get a page with no fonts.
    static void LoadLanguage(DeviceLanguage language) {
        LocalisationManager::Instance().LoadStringTable(eng::Asset<eng::TextAsset>::Load("Localisation"), language,
                                                        LocalisedFonts::LoadList());
    }
    // Parents the transform only. A layout's child list is filled by FindChildren, which has to be
    // called after the nodes are made.
    UILayout* Node(const char* name, eng::Transform* parent, float w, float h) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent, false);
        auto* n = g->AddComponent<UILayout>();
        n->layoutWidth = w;
        n->layoutHeight = h;
        return n;
    }
    static UIText* Text(UILayout* node) { return node->gameObject()->GetComponentInChildren<UIText>(true); }
    // The page with the first n languages the project offers (or the given settings).
    LanguageSelectPage* Page(int n, std::shared_ptr<LocalisationSettings> settings = nullptr) {
        if (!settings) {
            // A copy, because the loaded settings are shared and const. Cutting its list to n
            // keeps the first n languages in their order. When settings are passed in, n is not
            // used.
            settings = std::make_shared<LocalisationSettings>(*project);
            settings->velmora.resize(static_cast<std::size_t>(n));
        }
        panel = Node("Panel", root->transform(), kListWidth, kPanelHeight);
        list = Node("List", panel->transform(), kListWidth, 0.0f);
        // The only button made here. After InitContent the list holds exactly one child per shown
        // language, so this template adds no extra row.
        UILayout* button = Node("LanguageButton", list->transform(), kListWidth, kButtonHeight);
        button->gameObject()->AddComponent<UIButton>();
        UILayout* label = Node("Label", button->transform(), kListWidth, kButtonHeight);
        label->gameObject()->AddComponent<eng::TextMesh>();
        // A text that is no language's name, so a label the page failed to fill would show up in
        // the comparisons.
        label->gameObject()->AddComponent<UIText>()->SetText("template");
        indicator = Node("Indicator", panel->transform(), 20.0f, kIndicatorHeight);
        auto* page = panel->gameObject()->AddComponent<LanguageSelectPage>();
        page->_localisationSettings = eng::Asset<LocalisationSettings>("test", settings);
        page->languageButtonList = list;
        page->selectionIndicator = indicator;
        page->languagePanel = panel;
        // Takes the name out of the optional unchecked, so it relies on the page raising the event
        // with a value.
        page->onLanguageChanged.AddListener([this](const std::optional<std::string>& name) { raised.push_back(*name); });
        // Enters the template in the list's children before InitContent works on them.
        list->FindChildren();
        return page;
    }
    // Row 1, for example, gives a top margin of 80 * 1 + 30 = 110.
    void ExpectIndicatorAt(bool left, int row) {
        EXPECT_EQ(indicator->horizontalAlignMode, left ? HAlign::ParentLeft : HAlign::ParentRight);
        EXPECT_FLOAT_EQ(indicator->layoutMarginTop,
                        kButtonHeight * static_cast<float>(row) + (kButtonHeight - kIndicatorHeight) * 0.5f);
    }

    UICamera* root = nullptr;
    std::shared_ptr<const LocalisationSettings> project;
    // These three point into the tree Page built last. A second call makes new nodes and leaves
    // the earlier ones under the root.
    UILayout* panel = nullptr;
    UILayout* list = nullptr;
    UILayout* indicator = nullptr;
    std::vector<std::string> raised;
};

TEST_F(LanguagePageTest, TheFirstHalfRoundedDownIsOnTheLeftAndAnOddCountGrowsThePanelByARow) {
    struct Case {
        int n;
        int leftCount;
        int rows;
    };
    // The left column gets n / 2 and the right the rest, which sets the row count: 13 gives 6 and
    // 7, so 7 rows, and 1 gives an empty left column.
    for (const Case& c : {Case{1, 0, 1}, Case{4, 2, 2}, Case{13, 6, 7}}) {
        SCOPED_TRACE(c.n);
        LoadLanguage(DeviceLanguage::English);
        // The list of names outlives a single page, so it is emptied before the next case.
        raised.clear();
        LanguageSelectPage* page = Page(c.n);
        page->InitContent(*panel);
        ASSERT_EQ(page->_availableLanguages.size(), static_cast<std::size_t>(c.n));
        ASSERT_EQ(list->childLayoutCount(), c.n);
        for (int i = 0; i < c.n; ++i) {
            UILayout* child = list->GetChild(i);
            // Children follow the order of the languages, the whole left column first. With 13,
            // child 5 is left row 5, child 6 starts the right column at row 0 and child 12 is its
            // row 6.
            const bool left = i < c.leftCount;
            const int row = left ? i : i - c.leftCount;
            const DeviceLanguage language = project->velmora[static_cast<std::size_t>(i)];
            SCOPED_TRACE(LocalisationManager::GetLanguageString(language));
            EXPECT_EQ(child->horizontalAlignMode, left ? HAlign::ParentLeft : HAlign::ParentRight);
            EXPECT_EQ(child->verticalAlignMode, UILayout::VerticalAlignMode::ParentTop);
            EXPECT_FLOAT_EQ(child->layoutMarginTop, kButtonHeight * static_cast<float>(row));
            EXPECT_EQ(child->layoutWidthMode, UILayout::SizeMode::Fixed);
            EXPECT_FLOAT_EQ(child->layoutWidth, kListWidth / 2.0f);
            UIText* text = Text(child);
            EXPECT_EQ(text->textMesh()->text, project->GetLanguageData(language)->displayName);
            EXPECT_EQ(text->textMesh()->font, LocalisationManager::Instance().GetOverrideFromLanguage(language)->sansSerifFont);
            // Alignment and anchor both point to the outer edge of the column the button is in.
            EXPECT_EQ(text->textMesh()->alignment, left ? eng::TextAlignment::Left : eng::TextAlignment::Right);
            EXPECT_EQ(text->textMesh()->anchor, left ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::MiddleRight);
        }
        EXPECT_FLOAT_EQ(list->layoutHeight, kButtonHeight * static_cast<float>(c.rows));
        // One and thirteen languages give 500 + 80 + 30 = 610, while four leave the panel at 500.
        EXPECT_FLOAT_EQ(panel->layoutHeight, kPanelHeight + (c.n % 2 ? kButtonHeight + 30.0f : 0.0f));
        // English is first: alone in the right column for one language, else top left.
        ExpectIndicatorAt(c.n > 1, 0);
        // InitContent raises the event once by itself, with the name of the language already in
        // use.
        EXPECT_EQ(raised, std::vector<std::string>{"English"});
    }
}

TEST_F(LanguagePageTest, AChoiceRelabelsTheUIAndMovesTheIndicatorAndTheCurrentLanguageChangesNothing) {
    LoadLanguage(DeviceLanguage::English);
    LanguageSelectPage* page = Page(4); // English, French | Italian, German
    UILayout* title = Node("Title", root->transform(), 300.0f, 60.0f);
    title->gameObject()->AddComponent<eng::TextMesh>();
    title->gameObject()->AddComponent<UIText>()->SetText("$(menu_language)");
    // The title gathers its text first, then the root gathers the title and the panel, so the
    // whole tree is linked before a language is chosen.
    title->FindChildren();
    root->FindChildren();
    page->InitContent(*panel);
    // Drops the name raised by InitContent, leaving only what the presses raise.
    raised.clear();
    int managerEvents = 0;
    // The manager has an event of its own beside the page's, and one choice must raise each of
    // them once.
    LocalisationManager::Instance().onLanguageChanged().Add(nullptr, [&](DeviceLanguage) { ++managerEvents; });

    // Invokes the button's event directly, with no touch involved. The index is the child's place
    // in the list.
    auto press = [&](int i) { list->GetChild(i)->gameObject()->GetComponent<UIButton>()->onPressedUIEvent.Invoke(); };
    press(3);
    EXPECT_EQ(LocalisationManager::Instance().currentLanguage(), DeviceLanguage::German);
    EXPECT_EQ(raised, std::vector<std::string>{"Deutsch"});
    EXPECT_EQ(managerEvents, 1);
    EXPECT_EQ(Text(title)->textMesh()->text, "Sprache");
    // The names keep their own script whatever the language.
    EXPECT_EQ(Text(list->GetChild(1))->textMesh()->text, "Français");
    // Four languages put two on the left, so child 3 is row 3 - 2 = 1 on the right.
    ExpectIndicatorAt(false, 1);

    press(3);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(managerEvents, 1);
}

TEST_F(LanguagePageTest, ALanguageWithoutANameRecordGetsNoButtonAndTheOthersCloseUp) {
    auto settings = std::make_shared<LocalisationSettings>(*project);
    settings->velmora = {DeviceLanguage::English, DeviceLanguage::Thai, DeviceLanguage::French};
    // Thai stays in the offered list and loses only its name record, so the page meets it and has
    // to pass over it.
    std::erase_if(settings->allLanguageMappings, [](const LanguageData& d) { return d.language == DeviceLanguage::Thai; });
    // French comes after the skipped language, which shows that the indicator goes by the shown
    // buttons and not by the offered list.
    LoadLanguage(DeviceLanguage::French);
    eng::LogCapture log;
    LanguageSelectPage* page = Page(0, settings);
    page->InitContent(*panel);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Thai"));
    EXPECT_EQ(page->_availableLanguages, (std::vector<DeviceLanguage>{DeviceLanguage::English, DeviceLanguage::French}));
    ASSERT_EQ(list->childLayoutCount(), 2);
    EXPECT_EQ(Text(list->GetChild(1))->textMesh()->text, "Français");
    // Two shown languages make one per column, so French is right row 0. Had Thai kept its place,
    // three would make French row 1.
    ExpectIndicatorAt(false, 0);
    EXPECT_EQ(raised, std::vector<std::string>{"Français"});
}

TEST_F(LanguagePageTest, BeforeAnyFontsAreLoadedNoLanguageGetsAButtonAndNothingIsRaised) {
    eng::LogCapture log;
    LanguageSelectPage* page = Page(2);
    page->InitContent(*panel);
    // One error for each of the two offered languages.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);
    EXPECT_TRUE(page->_availableLanguages.empty());
    // The template is what remains in the list.
    EXPECT_EQ(list->childLayoutCount(), 1);
    EXPECT_TRUE(raised.empty());
}

} // namespace
