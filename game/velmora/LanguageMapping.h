#pragma once
// What a profile's language code ("es-419", "zh-Hant") means where the
// edition's languages need a variant the plain language does not say.
#include <string>
#include <vector>

namespace CorvaneCommon::VelmoraGames {

enum class SpecialLanguageCase {
    NoVariant = 0,
    SpanishLatam = 1,
    EuropeanSpanishOrCastilian = 2,
    PortugalPortuguese = 3,
    BrazilianPortuguese = 4,
    SimplifiedChinese = 5,
    TraditionalChinese = 6,
    EnglishUS = 7,
    EnglishGB = 8,
    EnglishNewZealand = 9,
    EnglishIndian = 10,
    EnglishAustralia = 11,
    FrenchFrance = 12,
    FrenchCanadian = 13,
};

class LanguageMapping {
public:
    static const std::vector<std::string> SpanishSpainLanguageCountries;
    static const std::vector<std::string> PortuguesePortugalLanguageCountries;

    static SpecialLanguageCase CheckVariant(const std::string& fullLanguageCode);
};

// Country codes the edition treats apart (letter case ignored).
class CountryChecker {
public:
    static bool IsCountryInEu(const std::string& code);
    static bool ShouldIgnoreCountry(const std::string& code);
    static bool ShouldIgnoreCountryForAnalytics(const std::string& code) { return ShouldIgnoreCountry(code); }
};

} // namespace CorvaneCommon::VelmoraGames
