/*
 * Sorts language codes into variants and tests country codes against fixed lists. A language code
 * is split at its first dash, and the language part then decides whether the region matters.
 * Letter case is ignored throughout by comparing lowered copies. A code with no rule of its own
 * yields NoVariant, which leaves the choice to the caller.
 */
#include "game/velmora/LanguageMapping.h"

#include <algorithm>
#include <cctype>

namespace CorvaneCommon::VelmoraGames {

namespace {
std::string Lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
bool ContainsIgnoringCase(const std::vector<std::string>& list, const std::string& value) {
    const std::string lowered = Lower(value);
    return std::any_of(list.begin(), list.end(), [&](const std::string& item) { return Lower(item) == lowered; });
}
} // namespace

const std::vector<std::string> LanguageMapping::SpanishSpainLanguageCountries = {"ES", "GQ", "PH", "AD"};
const std::vector<std::string> LanguageMapping::PortuguesePortugalLanguageCountries = {"PT", "AO", "CV", "GW",
                                                                                     "MO", "MZ", "ST", "TL"};

SpecialLanguageCase LanguageMapping::CheckVariant(const std::string& fullLanguageCode) {
    if (fullLanguageCode.empty()) return SpecialLanguageCase::NoVariant;
    const std::size_t dash = fullLanguageCode.find('-');
    // A leading dash does not count as a split, so "-GB" stays whole and matches no language.
    const bool split = dash != std::string::npos && dash != 0;
    const std::string language = Lower(split ? fullLanguageCode.substr(0, dash) : fullLanguageCode);
    // Everything after the first dash is the region: "es-419" gives "419", which is not in the
    // Spain list and so means Latin American Spanish, while "es-ES" means European Spanish.
    const std::string region = split ? fullLanguageCode.substr(dash + 1) : std::string();
    const std::string lowRegion = Lower(region);
    if (language == "en") {
        if (!split) return SpecialLanguageCase::EnglishUS;
        if (lowRegion == "gb") return SpecialLanguageCase::EnglishGB;
        if (lowRegion == "au") return SpecialLanguageCase::EnglishAustralia;
        if (lowRegion == "in") return SpecialLanguageCase::EnglishIndian;
        if (lowRegion == "nz") return SpecialLanguageCase::EnglishNewZealand;
        // Other regions fall back to US English, for example "en-CA".
        return SpecialLanguageCase::EnglishUS;
    }
    if (language == "es")
        return split && ContainsIgnoringCase(SpanishSpainLanguageCountries, region)
                   ? SpecialLanguageCase::EuropeanSpanishOrCastilian
                   : SpecialLanguageCase::SpanishLatam;
    if (language == "pt")
        return split && ContainsIgnoringCase(PortuguesePortugalLanguageCountries, region)
                   ? SpecialLanguageCase::PortugalPortuguese
                   : SpecialLanguageCase::BrazilianPortuguese;
    if (language == "fr") return lowRegion == "ca" ? SpecialLanguageCase::FrenchCanadian : SpecialLanguageCase::FrenchFrance;
    // Chinese is told apart by script and needs the whole code to match: "zh-Hant" is found, but
    // "zh-TW" and "zh-Hant-HK" give NoVariant.
    const std::string whole = Lower(fullLanguageCode);
    if (whole == "zh-hans") return SpecialLanguageCase::SimplifiedChinese;
    if (whole == "zh-hant") return SpecialLanguageCase::TraditionalChinese;
    return SpecialLanguageCase::NoVariant;
}

bool CountryChecker::IsCountryInEu(const std::string& code) {
    static const std::vector<std::string> eu = {"ee", "be", "ie", "bg", "se", "sk", "si", "pl", "es",
                                                "it", "hu", "gr", "cz", "hr", "cy", "fr", "at", "mt",
                                                "lv", "de", "fi", "lu", "lt", "pt", "dk", "nl", "ro"};
    return std::find(eu.begin(), eu.end(), Lower(code)) != eu.end();
}

bool CountryChecker::ShouldIgnoreCountry(const std::string& code) {
    const std::string lowered = Lower(code);
    // The EU list has no entry for Britain, so it is matched here under both "gb" and "uk".
    return lowered == "gb" || lowered == "uk" || lowered == "kr" || IsCountryInEu(code);
}

} // namespace CorvaneCommon::VelmoraGames
