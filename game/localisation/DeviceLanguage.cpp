/*
 * Picks the game's language from two platform answers, the system language and a locale code.
 * LocaleCode asks an installed function first and otherwise the platform's culture name.
 * GetDeviceLanguage feeds both answers to FromDevice, which depends on its arguments alone and so
 * can be tried with fixed values.
 */
#include "game/localisation/DeviceLanguage.h"

#include "engine/core/Reset.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/Enum.h"

using DL = DeviceLanguage;
// These texts are the names by which the values are known to the enum registry, so renaming one
// affects whatever looks it up by name.
ENG_REGISTER_ENUM(DeviceLanguage, {{"English", DL::English},
                                   {"French", DL::French},
                                   {"Italian", DL::Italian},
                                   {"German", DL::German},
                                   {"Spanish", DL::Spanish},
                                   {"ChineseSimplified", DL::ChineseSimplified},
                                   {"ChineseTraditional", DL::ChineseTraditional},
                                   {"Japanese", DL::Japanese},
                                   {"Korean", DL::Korean},
                                   {"Russian", DL::Russian},
                                   {"Portuguese", DL::Portuguese},
                                   {"Swedish", DL::Swedish},
                                   {"Turkish", DL::Turkish},
                                   {"Hindi", DL::Hindi},
                                   {"Malay", DL::Malay},
                                   {"Dutch", DL::Dutch},
                                   {"Thai", DL::Thai},
                                   {"Polish", DL::Polish},
                                   {"SpanishLatam", DL::SpanishLatam},
                                   {"BrazilianPortuguese", DL::BrazilianPortuguese}});

namespace {
// A function-local static is built on first use, so a source can be set before this file's own
// statics are initialised.
std::function<std::string()>& LocaleSource() {
    static std::function<std::string()> source;
    return source;
}
// A reset drops the installed source, so LocaleCode goes back to the culture name.
const eng::ResetRegistration s_reset(100, [] { LocaleSource() = nullptr; });
} // namespace

// The locale code is tested first and overrides the system language: "ms_MY" with English gives
// Malay. The separator is part of the prefix, so a code such as "msa" doesn't match and falls
// through to the switch.
DeviceLanguage DeviceLanguageSource::FromDevice(eng::SystemLanguage system, std::string_view localeCode) {
    // The plugin answers a bare "ms" for Malay; a culture name carries a
    // region as well ("ms-MY"), and the system languages have no Malay.
    if (localeCode == "ms" || localeCode.starts_with("ms-") || localeCode.starts_with("ms_")) return DL::Malay;
    using S = eng::SystemLanguage;
    switch (system) {
    case S::Dutch: return DL::Dutch;
    case S::English: return DL::English;
    case S::French: return DL::French;
    case S::German: return DL::German;
    case S::Italian: return DL::Italian;
    case S::Japanese: return DL::Japanese;
    case S::Korean: return DL::Korean;
    case S::Polish: return DL::Polish;
    // The region isn't consulted, so a "pt-BR" device reporting Portuguese gets Portuguese, not
    // BrazilianPortuguese.
    case S::Portuguese: return DL::Portuguese;
    case S::Russian: return DL::Russian;
    case S::Spanish: return DL::Spanish;
    case S::Swedish: return DL::Swedish;
    case S::Thai: return DL::Thai;
    case S::Turkish: return DL::Turkish;
    case S::ChineseSimplified: return DL::ChineseSimplified;
    case S::ChineseTraditional: return DL::ChineseTraditional;
    // A system language without a case of its own falls back to English.
    default: return DL::English;
    }
}

std::string DeviceLanguageSource::LocaleCode() {
    auto& source = LocaleSource();
    // An installed source's answer is final: even an empty string is returned without trying the
    // culture name.
    return source ? source() : eng::Platform::CultureName();
}

DeviceLanguage DeviceLanguageSource::GetDeviceLanguage() {
    return FromDevice(eng::Platform::SystemLanguage(), LocaleCode());
}

// Replaces any earlier source; passing an empty function brings back the culture name. The source
// runs on each LocaleCode call, so whatever it captures must live as long as it stays installed.
void DeviceLanguageSource::SetLocaleCodeSource(std::function<std::string()> source) { LocaleSource() = std::move(source); }
