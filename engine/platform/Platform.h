#pragma once
// The device's language and culture. On this machine both come from the
// POSIX locale variables: the first non-empty of LC_ALL, LC_MESSAGES and LANG,
// in the form language[_TERRITORY][.codeset][@modifier] ("en_US.UTF-8").
// Tests set the answers directly or replace where the variables come from.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

namespace eng {

class Platform {
public:
    // The language of the locale; Unknown for "C", "POSIX" or no locale.
    static eng::SystemLanguage SystemLanguage();
    // The culture name of the locale ("en-US" for en_US.UTF-8, "sr-Latn-RS"
    // for sr_RS@latin, "de" for de); empty (the invariant culture) for "C",
    // "POSIX" or no locale.
    static std::string CultureName();

    // The locale text the answers above are read from (empty when none is set).
    static std::string Locale();

    // What a locale text means, without looking at the environment.
    static eng::SystemLanguage LanguageOfLocale(std::string_view locale);
    static std::string CultureOfLocale(std::string_view locale);

    // Fixed answers for tests; Reset returns to the environment.
    static void SetSystemLanguage(eng::SystemLanguage language);
    static void SetCultureName(std::string culture);
    // Where environment variables are read from (null restores getenv).
    static void SetEnvironmentSource(std::function<std::optional<std::string>(const std::string& variable)> source);

    static void Reset();
};

} // namespace eng
