#pragma once
// Whole-file reads and writes. Nothing here throws: a failure is logged as an
// error and reported as false or nullopt.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Files {
public:
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path);

    // Writes the whole content to a new file beside the target, flushes it to
    // the disk and renames it over the target: a reader (or a crash) sees the
    // old file or the new one, never part of one. Missing parent folders are made.
    static bool WriteAll(const std::filesystem::path& path, std::string_view data);
    static bool WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> data);

    static bool Exists(const std::filesystem::path& path);
    // True when something was removed; a path that did not exist gives false
    // without an error. Removes files and empty folders.
    static bool Delete(const std::filesystem::path& path);
    // True when the folder exists afterwards.
    static bool CreateDirectories(const std::filesystem::path& path);
    // The regular files directly in the folder whose names end with the
    // extension ("json" and ".json" mean the same; empty takes all), sorted by
    // name. A folder that does not exist has no files (no error).
    static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder, std::string_view extension = "");
};

} // namespace eng
