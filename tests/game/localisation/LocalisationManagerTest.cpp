// The localisation manager: which language a scene starts in, what a load
// enters into the table, how malformed tables are survived, font mapping,
// and the player's language change with its event.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/localisation/DeviceLanguage.h"
#include "game/localisation/LocalisationLoader.h"
#include "game/localisation/LocalisationManager.h"
#include "game/localisation/LocalisationSettings.h"
#include "engine/scene/Resources.h"
#include "engine/store/Folders.h"
#include "tests/support/DataFolder.h"

namespace {

using DL = DeviceLanguage;
using S = eng::SystemLanguage;

// Builds a table asset in memory, without a file. The name lets a test tell which table the
// manager holds.
eng::Asset<eng::TextAsset> Table(std::string text, std::string name = "Table") {
    return eng::Asset<eng::TextAsset>(name, std::make_shared<eng::TextAsset>(eng::TextAsset{name, std::move(text)}));
}

// Column 0 is the id, column 1 a note, and the languages start at column 2. The gaps are
// deliberate: only_fr has no English, fallback has nothing but English, and hello appears twice
// with its French and German only in the first row.
const std::string kTable =
    "id,note,English,French,German\n"
    "hello,,Hello,Bonjour,Hallo\n"
    "only_fr,,,Seulement,\n"
    "fallback,,Fallback,,\n"
    "multi,,\"Line one\nline two, with comma\",,\n"
    "hello,,Hello again,,\n";

// All tests work on this one shared instance. A load in the language already loaded is skipped, so
// a test that needs a second load changes the language or calls Clear() first.
LocalisationManager& M() { return LocalisationManager::Instance(); }

// ---- choosing the language ----------------------------------------------------------

struct ChoiceCase {
    const char* name;
    S system;
    std::string locale;
    std::optional<std::string> profile;  // "VelmraLanguage"
    std::optional<std::string> chosen;   // "language"
    DL expected;
};

class LanguageChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoiceTest, ChoiceBeatsProfileBeatsDevice) {
    const ChoiceCase& c = GetParam();
    // Device values and stored preferences must all be in place before ChooseLanguage() runs,
    // since it decides from them.
    eng::Platform::SetSystemLanguage(c.system);
    eng::Platform::SetCultureName(c.locale);
    if (c.profile) UserDataController::SetUserLocalPrefsString("VelmraLanguage", *c.profile);
    if (c.chosen) UserDataController::SetUserLocalPrefsString("language", *c.chosen);
    EXPECT_EQ(M().ChooseLanguage(), c.expected);
    // This overload takes no language and chooses one itself, so it has to arrive at the same
    // result as the direct call above.
    M().LoadStringTable(Table(kTable), {});
    EXPECT_EQ(M().currentLanguage(), c.expected);
}

// The locale can overrule the system language: "ms" gives Malay on a German system. "ms-MY" counts
// as well, but "mso" does not, so a bare prefix match would be wrong. Stored names must match
// exactly; "english" and "Klingon" are passed over and the device decides. Hindi is reached only
// through the stored choice, as a Hindi device gets English.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoiceTest,
    ::testing::Values(ChoiceCase{"MsLocaleIsMalay", S::German, "ms", {}, {}, DL::Malay},
                      ChoiceCase{"MsWithRegionIsMalay", S::Unknown, "ms-MY", {}, {}, DL::Malay},
                      ChoiceCase{"MsPrefixOfAnotherCodeIsNot", S::English, "mso", {}, {}, DL::English},
                      ChoiceCase{"HindiGivesEnglish", S::Hindi, "hi-IN", {}, {}, DL::English},
                      ChoiceCase{"PlainChineseGivesEnglish", S::Chinese, "zh", {}, {}, DL::English},
                      ChoiceCase{"NorwegianGivesEnglish", S::Norwegian, "nb-NO", {}, {}, DL::English},
                      ChoiceCase{"PortugueseStaysPortuguese", S::Portuguese, "pt-BR", {}, {}, DL::Portuguese},
                      ChoiceCase{"TraditionalChinese", S::ChineseTraditional, "zh-TW", {}, {}, DL::ChineseTraditional},
                      ChoiceCase{"ThaiDevice", S::Thai, "th-TH", {}, {}, DL::Thai},
                      ChoiceCase{"ProfileBeatsDevice", S::French, "fr-FR", "Japanese", {}, DL::Japanese},
                      ChoiceCase{"ChoiceBeatsProfile", S::French, "fr-FR", "Japanese", "Korean", DL::Korean},
                      ChoiceCase{"WrongCaseIgnored", S::French, "fr-FR", {}, "english", DL::French},
                      ChoiceCase{"UnknownNameIgnored", S::German, "de", "Klingon", {}, DL::German},
                      ChoiceCase{"HindiOnlyByChoice", S::English, "en", {}, "Hindi", DL::Hindi}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceLanguage, LinuxLocaleReachesTheChoiceThroughThePlatform) {
    // Only LANG is answered and every other variable counts as unset, so the result cannot depend
    // on the machine that runs the test.
    eng::Platform::SetEnvironmentSource([](const std::string& v) -> std::optional<std::string> {
        if (v == "LANG") return std::string("ru_RU.UTF-8");
        return std::nullopt;
    });
    EXPECT_EQ(DeviceLanguageSource::GetDeviceLanguage(), DL::Russian);
    // The environment still says Russian here; the locale code "ms" alone turns the answer into
    // Malay.
    DeviceLanguageSource::SetLocaleCodeSource([] { return std::string("ms"); });
    EXPECT_EQ(DeviceLanguageSource::GetDeviceLanguage(), DL::Malay);
}

// ---- loading the table --------------------------------------------------------------

TEST(StringTable, EntersColumnTwoThenTheLanguagesColumnLaterRowsWinning) {
    M().LoadStringTable(Table(kTable), DL::French, {});
    // Column two is entered for all rows before the French column. Going row by row, the last
    // row's "Hello again" would replace "Bonjour", because that row has no French text to put
    // back.
    EXPECT_EQ(M().LocaliseString("$(hello)"), "Bonjour");
    EXPECT_EQ(M().LocaliseString("$(only_fr)"), "Seulement");
    // An empty French cell is not entered, so the English text from column two stays.
    EXPECT_EQ(M().LocaliseString("$(fallback)"), "Fallback");
    EXPECT_EQ(M().LocaliseString("$(multi)"), "Line one\nline two, with comma");
    EXPECT_EQ(M().languages(), (std::vector<DL>{DL::English, DL::French, DL::German}));
    // Empties the manager, so that what follows comes from the English load alone.
    M().Clear();
    M().LoadStringTable(Table(kTable), DL::English, {});
    // In English both hello rows carry text in the same column, and the later one wins.
    EXPECT_EQ(M().LocaliseString("$(hello)"), "Hello again");
}

TEST(StringTable, KeysAreWholeTextsAndMissingOnesComeBack) {
    M().LoadStringTable(Table(kTable), DL::German, {});
    EXPECT_EQ(M().LocaliseString("$(nothing_here)"), "$(nothing_here)");
    // A key is recognised only when it is the whole text. One embedded in a sentence is not
    // replaced, and an id without its "$()" is not looked up.
    EXPECT_EQ(M().LocaliseString("Say $(hello) now"), "Say $(hello) now");
    EXPECT_EQ(M().LocaliseString("hello"), "hello");
    EXPECT_EQ(M().GetStringWithKey("$(hello)"), std::optional<std::string>("Hallo"));
    // The row only_fr has neither English nor German text, so it has no entry. This lookup reports
    // that as nullopt, whereas LocaliseString hands back the key.
    EXPECT_EQ(M().GetStringWithKey("$(only_fr)"), std::nullopt);
}

TEST(StringTable, HeadersAreTrimmedAndEmptyHeadersNeverEntered) {
    // The last header is empty, so "orphan" must not show up under either key. The header " French
    // " matches only once its spaces are trimmed.
    M().LoadStringTable(Table("id,x,English, French ,\nk,,E,F,orphan\nj,,,,orphan\n"), DL::French, {});
    EXPECT_EQ(M().LocaliseString("$(k)"), "F");
    EXPECT_EQ(M().LocaliseString("$(j)"), "$(j)");
    // The list has one entry for each column from the third on. The empty header keeps its place
    // and reads as English, so the positions still line up with the columns.
    EXPECT_EQ(M().languages(), (std::vector<DL>{DL::English, DL::French, DL::English}));
}

TEST(StringTable, ASecondSceneInTheSameLanguageDoesNotReload) {
    M().LoadStringTable(Table(kTable), DL::French, {});
    // French is already loaded, so the call leaves everything as it was: both the text and the
    // table's name still come from the first asset.
    M().LoadStringTable(Table("id,x,English\nhello,,Other\n", "Other"), DL::French, {{DL::English, "s", "ss", "st"}});
    EXPECT_EQ(M().LocaliseString("$(hello)"), "Bonjour");
    EXPECT_EQ(M().stringTableTextAsset().name(), "Table");
    EXPECT_EQ(M().LocaliseFont("ss"), "ss");
}

// Where nothing could be entered for the key, shown equals the key itself.
struct MalformedCase {
    const char* name;
    std::string text;
    std::string logged;      // part of the error naming what was skipped
    std::string key, shown;  // one lookup after the load
};

class MalformedTableTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTableTest, LoadsWhatItCanAndNamesWhatItSkipped) {
    eng::LogCapture log;
    M().LoadStringTable(Table(GetParam().text), DL::French, {});
    // Checks that a matching error is present rather than counting errors; on failure all captured
    // errors are printed.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, GetParam().logged)) << ::testing::PrintToString(log.Messages(eng::LogLevel::Error));
    EXPECT_EQ(M().LocaliseString(GetParam().key), GetParam().shown);
}

// Rows and columns are counted from 0, with the header as row 0. The bad column 3 does not stop
// column 4 from giving "F", and the short row k does not stop row m from giving "FM". In the last
// case only column 3 is missing, so the English "E" entered from column 2 remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTableTest,
    ::testing::Values(MalformedCase{"OneCellHeader", "id\nhello\n", "header has 1 cell", "$(hello)", "$(hello)"},
                      MalformedCase{"UnknownLanguage", "id,x,English,Frnch,French\nk,,E,?,F\n", "column 3 header Frnch",
                                    "$(k)", "F"},
                      MalformedCase{"ShortRow", "id,x,English,French\nk,,E\nm,,M,FM\n", "row 1 has 3 cell(s)", "$(m)",
                                    "FM"},
                      MalformedCase{"ShortRowKeepsFallback", "id,x,English,French\nk,,E\n", "column 3 skipped", "$(k)",
                                    "E"}),
    [](const auto& info) { return std::string(info.param.name); });

// An assets folder with nothing in it: no project table, no project fonts.
class EmptyAssets : public ::testing::Test {
protected:
    // The path is changed first and Resources reset after it, so that lookups start again from the
    // empty folder rather than from the project's assets.
    void SetUp() override {
        eng::Folders::SetAssetsPath(folder.path());
        eng::Resources::Reset();
    }
    DataFolder folder;
};

TEST_F(EmptyAssets, AMissingTableLogsAndShowsKeys) {
    eng::LogCapture log;
    // An empty asset normally makes the manager take the project's table. This folder has none, so
    // the load logs an error and lookups return their keys.
    M().LoadStringTable(eng::Asset<eng::TextAsset>(), DL::English, {});
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no string table"));
    EXPECT_EQ(M().LocaliseString("$(hello)"), "$(hello)");
}

// ---- changing the language ---------------------------------------------------------

TEST(LanguageChange, AnIdWithoutTextInTheNewLanguageShowsTheFallbackNotTheOldText) {
    M().LoadStringTable(Table(kTable), DL::French, {});
    M().SetAndSaveCurrentLanguage(DL::German);
    // The French load had entered "Seulement". German has no text for this id and neither has
    // column two, so the change must rebuild the table; writing German over the old entries would
    // leave the French text showing.
    EXPECT_EQ(M().LocaliseString("$(only_fr)"), "$(only_fr)");
    EXPECT_EQ(M().LocaliseString("$(fallback)"), "Fallback");
    EXPECT_EQ(M().LocaliseString("$(hello)"), "Hallo");
}

TEST(LanguageChange, StoresTheChoiceAndRaisesOnlyOnAChange) {
    M().LoadStringTable(Table(kTable), DL::French, {});
    std::vector<DL> heard;
    // The first argument is the component that owns the receiver. With nullptr the receiver is
    // tied to no component.
    M().onLanguageChanged().Add(nullptr, [&](DL l) { heard.push_back(l); });
    // Choosing the current language again still writes the preference but raises no event. Only
    // the later change to German is heard.
    M().SetAndSaveCurrentLanguage(DL::French);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(UserDataController::GetUserLocalPrefsString("language"), "French");
    M().SetAndSaveCurrentLanguage(DL::German);
    EXPECT_EQ(heard, std::vector<DL>{DL::German});
    EXPECT_EQ(UserDataController::GetUserLocalPrefsString("language"), "German");
    EXPECT_EQ(M().LocaliseString("$(hello)"), "Hallo");
}

TEST(LanguageChange, BeforeAnyLoadLogsAnError) {
    eng::LogCapture log;
    M().SetAndSaveCurrentLanguage(DL::Thai);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "before any string table"));
    // The choice is stored despite the error, so it is not lost when no table has been loaded yet.
    EXPECT_EQ(UserDataController::GetUserLocalPrefsString("language"), "Thai");
}

TEST(LanguageChange, ReceiversOfDestroyedComponentsAreSkipped) {
    M().LoadStringTable(Table(kTable), DL::English, {});
    // The loaders serve only as owners for the two receivers.
    auto* gone = eng::GameObject::Create("Gone")->AddComponent<LocalisationLoader>();
    auto* kept = eng::GameObject::Create("Kept")->AddComponent<LocalisationLoader>();
    int goneCalls = 0, keptCalls = 0;
    M().onLanguageChanged().Add(gone, [&](DL) { ++goneCalls; });
    M().onLanguageChanged().Add(kept, [&](DL) { ++keptCalls; });
    eng::DestroyImmediate(gone->gameObject());
    // English was loaded, so French is a real change and the event is raised.
    M().SetAndSaveCurrentLanguage(DL::French);
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(keptCalls, 1);
    // The receiver of the destroyed owner is not merely skipped; it no longer counts either.
    EXPECT_EQ(M().onLanguageChanged().count(), 1u);
}

// ---- fonts -------------------------------------------------------------------------

TEST(Fonts, TheLastRecordOfTheLanguageReplacesTheLastEnglishRecordsFonts) {
    // Each record holds the language, then the serif, sans and story fonts, then the scale and a
    // flag. Both languages appear twice so that the first and the last record can be told apart.
    const std::vector<LocalisedFonts> fonts{
        {DL::Thai, "thai-serif-first", "thai-sans-first", "thai-story-first", 1.5f, false},
        {DL::English, "old-serif", "old-sans", "old-story", 1.0f, false},
        {DL::English, "serif", "sans", "story", 1.0f, false},
        {DL::Thai, "thai-serif", "thai-sans", "thai-story", 1.2f, true},
    };
    M().LoadStringTable(Table(kTable), DL::Thai, fonts);
    EXPECT_EQ(M().LocaliseFont("serif"), "thai-serif");
    EXPECT_EQ(M().LocaliseFont("sans"), "thai-sans");
    EXPECT_EQ(M().LocaliseFont("story"), "thai-story");
    // Only the fonts of the last English record are replaced. The earlier English record's names
    // map to nothing and come back unchanged.
    EXPECT_EQ(M().LocaliseFont("old-sans"), "old-sans");
    ASSERT_TRUE(M().fontInfo());
    EXPECT_FLOAT_EQ(M().fontInfo()->scale, 1.2f);
    // This lookup takes the first record of the language, unlike the mapping, which uses the last.
    EXPECT_EQ(M().GetOverrideFromLanguage(DL::Thai)->sansSerifFont, "thai-sans-first");
    EXPECT_EQ(M().defaultFontInfo()->language, DL::Thai);
    // Korean has no record here, so the first record of the list is returned, whatever its
    // language. That is the same one defaultFontInfo() gives, Thai in this list.
    EXPECT_EQ(M().GetOverrideFromLanguage(DL::Korean)->serifFont, "thai-serif-first");
}

TEST(Fonts, WithoutARecordForTheLanguageTheEnglishOneApplies) {
    M().LoadStringTable(Table(kTable), DL::Korean, {{DL::English, "serif", "sans", "story", 0.9f, false}});
    // With the English record standing in for Korean, each font maps to itself.
    EXPECT_EQ(M().LocaliseFont("sans"), "sans");
    ASSERT_TRUE(M().fontInfo());
    EXPECT_EQ(M().fontInfo()->language, DL::English);
}

TEST_F(EmptyAssets, AnEmptyListWithoutProjectFontsMapsNothing) {
    // An empty list normally stands for the project's own fonts. With none to be found, all three
    // lookups must be empty, so callers have to test the result before using it.
    M().LoadStringTable(Table(kTable), DL::Korean, {});
    EXPECT_FALSE(M().fontInfo());
    EXPECT_FALSE(M().defaultFontInfo());
    EXPECT_FALSE(M().GetOverrideFromLanguage(DL::Korean));
}

TEST(Fonts, AnEnglishRecordWithoutAFontSaysSo) {
    eng::LogCapture log;
    M().LoadStringTable(Table(kTable), DL::Korean, {{DL::English, "", "sans", "story"}, {DL::Korean, "k1", "k2", "k3"}});
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no serif font"));
    EXPECT_EQ(M().LocaliseFont("sans"), "k2");
    // The missing serif name must not become a mapping from "" to "k1", or every empty font name
    // would turn into a Korean font. The other two fonts are still mapped.
    EXPECT_EQ(M().LocaliseFont(""), "");
}

// ---- users --------------------------------------------------------------------------

TEST(Users, LevelNamesAndTheLoaderGoThroughTheTable) {
    // The loader passes no language, so the device has to be set before AddComponent awakes it.
    eng::Platform::SetSystemLanguage(S::English);
    // Awaking without a table of its own, it loads the project's.
    auto* loader = eng::GameObject::Create("Loader")->AddComponent<LocalisationLoader>();
    EXPECT_EQ(M().stringTableTextAsset().name(), "Localisation");
    EXPECT_EQ(LevelManager::Instance().GetLocalisedLevelName(LevelName::Spire), "Spire");
    // Without this the second load would be skipped, since the language stays English, and the
    // loader's own table would never be entered.
    M().Clear();
    loader->localisedStrings = Table("id,x,English\nlevel_prelude_name,,Prelude\n");
    loader->Awake();
    EXPECT_EQ(LevelManager::Instance().GetLocalisedLevelName(LevelName::Prelude), "Prelude");
    // Spire is not in the small table, so its key comes back. That also proves the project's
    // entries are gone.
    EXPECT_EQ(LevelManager::Instance().GetLocalisedLevelName(LevelName::Spire), "$(level_spire_name)");
}

TEST(Users, LanguageNamesAreTheValueNames) {
    EXPECT_EQ(LocalisationManager::GetLanguageString(DL::ChineseSimplified), "ChineseSimplified");
    // Surrounding spaces are ignored but case is not: " Thai " is found and "thai" is not.
    EXPECT_EQ(M().LanguageFromName(" Thai "), DL::Thai);
    EXPECT_EQ(M().LanguageFromName("thai"), std::nullopt);
}

// ---- the project's own table, fonts and settings ---------------------------------------

TEST(ProjectTable, EveryLevelNameHasEnglishTextAndTheTableLoadsCleanly) {
    // The capture has to exist before the load, because the load itself must be free of errors and
    // warnings.
    eng::LogCapture log;
    M().LoadStringTable(eng::Asset<eng::TextAsset>(), DL::English, {});
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << ::testing::PrintToString(log.Messages(eng::LogLevel::Error));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
    EXPECT_EQ(M().languages().size(), 20u);
    for (auto& [level, data] : LevelManager::Instance().levelData()) {
        const std::string key = LevelManager::Instance().GetLocalisedLevelNameKey(level);
        // A level with an empty key has no name to look up and is skipped.
        if (key.empty()) continue;
        // A missing entry would return the key itself, so any difference from the key proves that
        // there is a text.
        EXPECT_NE(LevelManager::Instance().GetLocalisedLevelName(level), key) << key;
    }
    // These ids belong to no level, so the loop above does not reach them and they are listed by
    // hand.
    for (const char* key : {"$(email_subject)", "$(save_to_gallery_success)", "$(save_to_gallery_failed)",
                            "$(gplus_signin)", "$(gplus_signin_pending)", "$(menu_play)", "$(language_name)"})
        EXPECT_NE(M().LocaliseString(key), key);
}

TEST(ProjectTable, EveryLanguageNamesItselfAndFallsBackToEnglish) {
    auto settings = LocalisationSettings::Load();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->SupportedLanguages().size(), 20u);
    for (DL language : settings->SupportedLanguages()) {
        // Each round loads a different language, so the load is not skipped and no Clear() is
        // needed.
        M().LoadStringTable(eng::Asset<eng::TextAsset>(), language, {});
        const LanguageData* data = settings->GetLanguageData(language);
        ASSERT_NE(data, nullptr);
        // Ties two assets together: the name a language has in the table must equal the one in the
        // settings. Changing only one of them fails here.
        EXPECT_EQ(M().LocaliseString("$(language_name)"), data->displayName);
        EXPECT_NE(M().LocaliseString("$(hint_tap_to_walk)"), "$(hint_tap_to_walk)");
    }
    EXPECT_EQ(settings->GetLanguageData(DL::Malay)->languageTag, "ms");
}

TEST(ProjectFonts, ScenesWithoutFontRecordsGetTheProjectsPerLanguage) {
    M().LoadStringTable(eng::Asset<eng::TextAsset>(), DL::Thai, {});
    ASSERT_TRUE(M().fontInfo());
    EXPECT_EQ(M().fontInfo()->language, DL::Thai);
    // The English name is the key for every later lookup. It is copied before the language
    // changes, so the same font is asked for each time.
    const std::string englishSans = M().defaultFontInfo()->sansSerifFont;
    EXPECT_NE(M().LocaliseFont(englishSans).find("NotoSansThai"), std::string::npos);
    M().SetAndSaveCurrentLanguage(DL::ChineseTraditional);
    EXPECT_NE(M().LocaliseFont(englishSans).find("NotoSansCJK-Regular.ttc#3"), std::string::npos);
    M().SetAndSaveCurrentLanguage(DL::French);
    // After two other languages, French gives the English name back. The mapping is therefore
    // rebuilt on each change and keeps nothing from the language before.
    EXPECT_EQ(M().LocaliseFont(englishSans), englishSans);
}

} // namespace
