/*
 * Turns POSIX locale text into a language value and a culture name. Locale picks the text, Parse
 * splits it into language, territory and modifier, and the two OfLocale methods map those parts
 * without reading the environment. SystemLanguage and CultureName each look first for a fixed
 * answer in the shared state and go to the locale only when there is none. That state has no lock.
 */
#include "engine/platform/Platform.h"

#include <cctype>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/Reset.h"

namespace eng {

namespace {

// Each member is an override that is off while empty. The language and the culture are fixed
// separately, so setting one leaves the other coming from the locale.
struct PlatformState {
    std::optional<eng::SystemLanguage> language;
    std::optional<std::string> culture;
    std::function<std::optional<std::string>(const std::string&)> environment;
};

PlatformState& State() {
    static PlatformState s;
    return s;
}

const ResetRegistration s_reset(100, [] { Platform::Reset(); });

struct LocaleParts {
    std::string language;  // lower case, 2 or 3 letters; empty when the text names none
    std::string territory; // upper case, or empty
    std::string modifier;  // lower case, or empty
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// True for empty text, so callers check the length as well. The cast to unsigned char is needed
// because the cctype functions are undefined for negative values other than EOF.
bool AllOf(std::string_view s, int (*pred)(int)) {
    for (char c : s)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return true;
}

// Cuts the text from the back. "sr_RS.UTF-8@latin" first gives the modifier "latin", then loses
// ".UTF-8", then splits into territory "RS" and language "sr". The views point into the caller's
// text, and the parts returned are copies.
LocaleParts Parse(std::string_view text) {
    LocaleParts parts;
    std::string_view modifier;
    if (auto at = text.find('@'); at != std::string_view::npos) {
        modifier = text.substr(at + 1);
        text = text.substr(0, at);
    }
    // Must come after the modifier is taken: cutting "sr_RS.UTF-8@latin" at the dot first would
    // lose "@latin".
    if (auto dot = text.find('.'); dot != std::string_view::npos) text = text.substr(0, dot);
    std::string_view territory;
    // '-' too, so a culture-style "pt-BR" reads the same.
    if (auto sep = text.find_first_of("_-"); sep != std::string_view::npos) {
        // Everything after the first separator counts as the territory, so "zh-Hans-CN" gives
        // "Hans-CN", which the shape test below drops, leaving the language alone.
        territory = text.substr(sep + 1);
        text = text.substr(0, sep);
    }
    // "C" is too short and "POSIX" too long, so both come back with every part empty. Callers take
    // an empty language to mean no usable locale.
    if (text.size() < 2 || text.size() > 3 || !AllOf(text, std::isalpha)) return {};
    parts.language = Lower(text);
    // Two letters or three digits, as in "US" or "419". Another shape leaves the territory empty
    // but keeps the language.
    if ((territory.size() == 2 && AllOf(territory, std::isalpha)) || (territory.size() == 3 && AllOf(territory, std::isdigit)))
        parts.territory = Upper(territory);
    parts.modifier = Lower(modifier);
    return parts;
}

// Keys are lower case to match what Parse returns. Several codes may share a value: "iw" and "he"
// both give Hebrew, and "nb", "nn" and "no" all give Norwegian. "zh" is not here because its
// answer depends on the territory.
const std::unordered_map<std::string, eng::SystemLanguage>& LanguageCodes() {
    using L = eng::SystemLanguage;
    static const std::unordered_map<std::string, L> codes = {
        {"af", L::Afrikaans},  {"ar", L::Arabic},     {"eu", L::Basque},     {"be", L::Belarusian}, {"bg", L::Bulgarian},
        {"ca", L::Catalan},    {"cs", L::Czech},      {"da", L::Danish},     {"nl", L::Dutch},      {"en", L::English},
        {"et", L::Estonian},   {"fo", L::Faroese},    {"fi", L::Finnish},    {"fr", L::French},     {"de", L::German},
        {"el", L::Greek},      {"he", L::Hebrew},     {"iw", L::Hebrew},     {"hu", L::Hungarian},  {"is", L::Icelandic},
        {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},    {"ja", L::Japanese},   {"ko", L::Korean},
        {"lv", L::Latvian},    {"lt", L::Lithuanian}, {"nb", L::Norwegian},  {"nn", L::Norwegian},  {"no", L::Norwegian},
        {"pl", L::Polish},     {"pt", L::Portuguese}, {"ro", L::Romanian},   {"ru", L::Russian},    {"sr", L::SerboCroatian},
        {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sh", L::SerboCroatian}, {"sk", L::Slovak},
        {"sl", L::Slovenian},  {"es", L::Spanish},    {"sv", L::Swedish},    {"th", L::Thai},       {"tr", L::Turkish},
        {"uk", L::Ukrainian},  {"vi", L::Vietnamese}, {"hi", L::Hindi},
    };
    return codes;
}

std::optional<std::string> ReadEnvironment(const std::string& variable) {
    // A replaced source answers alone: when it returns nullopt, getenv is not tried.
    if (auto& source = State().environment) return source(variable);
    const char* value = std::getenv(variable.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

} // namespace

std::string Platform::Locale() {
    // An empty variable is skipped like an unset one, but "C" is a value and ends the search:
    // LC_ALL=C with LANG=de_DE gives Unknown, not German.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto value = ReadEnvironment(variable); value && !value->empty()) return *value;
    return {};
}

eng::SystemLanguage Platform::LanguageOfLocale(std::string_view locale) {
    const LocaleParts parts = Parse(locale);
    // "zh_HK" gives Traditional and "zh_SG" Simplified. "zh" alone, or with another territory,
    // stays plain Chinese.
    if (parts.language == "zh") {
        const std::string& t = parts.territory;
        if (t == "TW" || t == "HK" || t == "MO") return eng::SystemLanguage::ChineseTraditional;
        if (t == "CN" || t == "SG") return eng::SystemLanguage::ChineseSimplified;
        return eng::SystemLanguage::Chinese;
    }
    auto& codes = LanguageCodes();
    auto it = codes.find(parts.language);
    return it == codes.end() ? eng::SystemLanguage::Unknown : it->second;
}

std::string Platform::CultureOfLocale(std::string_view locale) {
    const LocaleParts parts = Parse(locale);
    if (parts.language.empty()) return {};
    std::string culture = parts.language;
    // The script goes between language and territory. Other modifiers are ignored, so "de_DE@euro"
    // gives "de-DE".
    if (parts.modifier == "latin") culture += "-Latn";
    else if (parts.modifier == "cyrillic") culture += "-Cyrl";
    if (!parts.territory.empty()) culture += "-" + parts.territory;
    return culture;
}

eng::SystemLanguage Platform::SystemLanguage() {
    if (auto& fixed = State().language) return *fixed;
    return LanguageOfLocale(Locale());
}

std::string Platform::CultureName() {
    // Tests whether a culture was set, not whether it has text, so a fixed empty string is
    // returned as the invariant culture.
    if (auto& fixed = State().culture) return *fixed;
    return CultureOfLocale(Locale());
}

void Platform::SetSystemLanguage(eng::SystemLanguage language) { State().language = language; }
void Platform::SetCultureName(std::string culture) { State().culture = std::move(culture); }

void Platform::SetEnvironmentSource(std::function<std::optional<std::string>(const std::string&)> source) {
    State().environment = std::move(source);
}

void Platform::Reset() { State() = PlatformState{}; }

} // namespace eng
