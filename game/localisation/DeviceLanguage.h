#pragma once
// The game's languages. The value names are the string table's column
// headers and the stored language choices, so neither names nor numbers change.
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

enum class DeviceLanguage : int {
    English = 0,
    French = 1,
    Italian = 2,
    German = 3,
    Spanish = 4,
    ChineseSimplified = 5,
    ChineseTraditional = 6,
    Japanese = 7,
    Korean = 8,
    Russian = 9,
    Portuguese = 10,
    Swedish = 11,
    Turkish = 12,
    Hindi = 13,
    Malay = 14,
    Dutch = 15,
    Thai = 16,
    Polish = 17,
    SpanishLatam = 18,
    BrazilianPortuguese = 19,
};

// The starting language from what the device reports. Until the device
// utilities read the plugin's locale code, the code is the platform's culture
// name (on Linux from the environment's locale); a different source can be
// installed.
class DeviceLanguageSource {
public:
    // Malay when the locale code's language is "ms" ("ms", "ms-MY"); else the system language
    // mapped to a game language, English for every one the game lacks.
    static DeviceLanguage GetDeviceLanguage();
    static DeviceLanguage FromDevice(eng::SystemLanguage system, std::string_view localeCode);

    // Where the locale code comes from; null restores the platform's culture name.
    static void SetLocaleCodeSource(std::function<std::string()> source);
    static std::string LocaleCode();
};
