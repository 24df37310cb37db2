#pragma once
// The game's own keys of the device settings store. (The display keys join
// from the common display settings.)
class GamePlayerPrefs {
public:
    static constexpr const char* LANGUAGE = "language";
    static constexpr const char* VELMORA_LANGUAGE = "VelmraLanguage";
};
