/*
 * Tests how a POSIX locale string becomes a language and a culture name, and which environment
 * variable supplies that string. The first table calls the two conversions directly; the second
 * replaces the environment source to check precedence. Values set explicitly win over the
 * environment until Reset, and without a replaced source the real process environment is read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

using namespace eng;

namespace {

// One table row: the locale string and the two results expected from it.
struct LocaleCase {
    const char* locale;
    SystemLanguage language;
    const char* culture;
};

class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, LanguageAndCultureOfLocale) {
    const LocaleCase& c = GetParam();
    // Compared as text, so a failure prints language names instead of numbers.
    EXPECT_EQ(ToString(Platform::LanguageOfLocale(c.locale)), ToString(c.language)) << c.locale;
    EXPECT_EQ(Platform::CultureOfLocale(c.locale), c.culture) << c.locale;
}

using L = SystemLanguage;
// The encoding after the dot is dropped, as is a modifier such as "@euro", while "@latin" becomes
// a script part: "sr_RS@latin" gives "sr-Latn-RS". Letter case is put right, so "EN_us" gives
// "en-US". A numeric region such as 419 is kept, but the three-letter "USA" is left out. The
// region picks the Chinese variant: CN and SG are simplified, TW and HK traditional, and none
// gives plain Chinese. An unknown language still has a culture, "xx-YY", whereas "C", "POSIX", an
// empty string and the malformed "e1_US" give an empty one.
INSTANTIATE_TEST_SUITE_P(
    Table, LocaleTest,
    ::testing::Values(LocaleCase{"en_US.UTF-8", L::English, "en-US"}, LocaleCase{"en_GB", L::English, "en-GB"},
                      LocaleCase{"en", L::English, "en"}, LocaleCase{"fr_CA.UTF-8", L::French, "fr-CA"},
                      LocaleCase{"de_DE@euro", L::German, "de-DE"}, LocaleCase{"it_IT.ISO-8859-1", L::Italian, "it-IT"},
                      LocaleCase{"es_419.UTF-8", L::Spanish, "es-419"}, LocaleCase{"pt_BR.UTF-8", L::Portuguese, "pt-BR"},
                      LocaleCase{"ru_RU.KOI8-R", L::Russian, "ru-RU"}, LocaleCase{"ja_JP.eucJP", L::Japanese, "ja-JP"},
                      LocaleCase{"ko_KR.UTF-8", L::Korean, "ko-KR"}, LocaleCase{"zh_CN.UTF-8", L::ChineseSimplified, "zh-CN"},
                      LocaleCase{"zh_SG", L::ChineseSimplified, "zh-SG"}, LocaleCase{"zh_TW.UTF-8", L::ChineseTraditional, "zh-TW"},
                      LocaleCase{"zh_HK.BIG5-HKSCS", L::ChineseTraditional, "zh-HK"}, LocaleCase{"zh", L::Chinese, "zh"},
                      LocaleCase{"nl_BE", L::Dutch, "nl-BE"}, LocaleCase{"pl_PL", L::Polish, "pl-PL"},
                      LocaleCase{"tr_TR.UTF-8", L::Turkish, "tr-TR"}, LocaleCase{"sv_FI", L::Swedish, "sv-FI"},
                      LocaleCase{"da_DK", L::Danish, "da-DK"}, LocaleCase{"nb_NO.UTF-8", L::Norwegian, "nb-NO"},
                      LocaleCase{"nn_NO", L::Norwegian, "nn-NO"}, LocaleCase{"fi_FI", L::Finnish, "fi-FI"},
                      LocaleCase{"ar_EG.UTF-8", L::Arabic, "ar-EG"}, LocaleCase{"th_TH", L::Thai, "th-TH"},
                      LocaleCase{"hi_IN", L::Hindi, "hi-IN"}, LocaleCase{"sr_RS@latin", L::SerboCroatian, "sr-Latn-RS"},
                      LocaleCase{"EN_us", L::English, "en-US"}, LocaleCase{"pt-PT", L::Portuguese, "pt-PT"},
                      LocaleCase{"en_USA", L::English, "en"}, LocaleCase{"fil_PH", L::Unknown, "fil-PH"},
                      LocaleCase{"xx_YY", L::Unknown, "xx-YY"}, LocaleCase{"C", L::Unknown, ""},
                      LocaleCase{"C.UTF-8", L::Unknown, ""}, LocaleCase{"POSIX", L::Unknown, ""}, LocaleCase{"", L::Unknown, ""},
                      LocaleCase{"e1_US", L::Unknown, ""}));

// Which of the variables wins.
struct EnvironmentCase {
    // A name missing here counts as unset, which is a different input from a name mapped to an
    // empty string.
    std::map<std::string, std::string> variables;
    const char* culture;
};

class LocaleEnvironmentTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(LocaleEnvironmentTest, FirstNonEmptyOfLcAllLcMessagesLang) {
    const auto vars = GetParam().variables;
    // The map is captured by value because the source is stored and may be called after this
    // test's variables are gone.
    Platform::SetEnvironmentSource([vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    });
    EXPECT_EQ(Platform::CultureName(), GetParam().culture);
}

// With all three present LC_ALL wins, then LC_MESSAGES, then LANG. An empty value is passed over
// as if unset, so the third row falls through to "it_IT". LC_CTYPE is not consulted, so "ja_JP"
// loses to LANG, and no variables at all give an empty culture.
INSTANTIATE_TEST_SUITE_P(
    Precedence, LocaleEnvironmentTest,
    ::testing::Values(EnvironmentCase{{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "it_IT"}}, "fr-FR"},
                      EnvironmentCase{{{"LC_MESSAGES", "de_DE"}, {"LANG", "it_IT"}}, "de-DE"},
                      EnvironmentCase{{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "it_IT"}}, "it-IT"},
                      EnvironmentCase{{{"LC_CTYPE", "ja_JP"}, {"LANG", "es_ES"}}, "es-ES"},
                      EnvironmentCase{{}, ""}));

TEST(Platform, AnswersFollowTheEnvironmentUntilSet) {
    Platform::SetEnvironmentSource([](const std::string& name) -> std::optional<std::string> {
        if (name == "LANG") return "ko_KR.UTF-8";
        return std::nullopt;
    });
    EXPECT_EQ(Platform::SystemLanguage(), SystemLanguage::Korean);
    EXPECT_EQ(Platform::CultureName(), "ko-KR");
    EXPECT_EQ(Platform::Locale(), "ko_KR.UTF-8");

    // Language and culture are set independently and need not agree: Thai is kept beside "ms".
    Platform::SetSystemLanguage(SystemLanguage::Thai);
    Platform::SetCultureName("ms");
    EXPECT_EQ(Platform::SystemLanguage(), SystemLanguage::Thai);
    EXPECT_EQ(Platform::CultureName(), "ms");

    // Without this the Thai set above would still win over the new source.
    Platform::Reset();
    // Answers "de_AT" for whichever variable is asked, so precedence plays no part here.
    Platform::SetEnvironmentSource([](const std::string&) { return std::optional<std::string>("de_AT"); });
    EXPECT_EQ(Platform::SystemLanguage(), SystemLanguage::German);
}

// Without a replacement the real process environment is read.
TEST(Platform, ReadsTheProcessEnvironment) {
    const char* old = std::getenv("LC_ALL");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the variable.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("LC_ALL", "pl_PL.UTF-8", 1);
    // LC_ALL has the highest precedence, so the result does not depend on the other locale
    // variables of the machine running the test.
    EXPECT_EQ(Platform::SystemLanguage(), SystemLanguage::Polish);
    EXPECT_EQ(Platform::CultureName(), "pl-PL");
    // Puts the variable back for later tests in this process, and removes it if it was unset
    // rather than leaving it empty.
    if (saved) ::setenv("LC_ALL", saved->c_str(), 1);
    else ::unsetenv("LC_ALL");
}

TEST(Platform, LanguageNamesAreTheValueNames) {
    EXPECT_EQ(ToString(SystemLanguage::English), "English");
    EXPECT_EQ(ToString(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(ToString(SystemLanguage::Unknown), "Unknown");
}

} // namespace
