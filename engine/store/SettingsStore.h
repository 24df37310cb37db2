#pragma once
// The device's key-value settings: typed values (int, float, text) kept in one
// JSON file in the persistent data folder, loaded on first use and written
// whole only when Save() is called. A damaged file is kept aside (see
// Files::KeepDamaged) and the store starts empty.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class SettingsStore {
public:
    // A missing key, or a key holding another type, reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // Setting a key replaces its value whatever type it held. Keys and text
    // values must be valid UTF-8 (the file is JSON); others are refused with a
    // logged error.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every value to the file (whole, through a temporary file). A
    // failure is logged as an error and gives false; the values stay in memory.
    static bool Save();

    // <PersistentDataPath>/settings.json unless set. Setting it drops the values
    // in memory; the next use loads from the new file.
    static std::filesystem::path FilePath();
    static void SetFilePath(const std::filesystem::path& path);

    // Drops the state in memory and the file path; the next use loads again.
    static void Reset();
};

} // namespace eng
