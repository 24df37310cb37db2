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
    // old file or the new one, never part of one. Missing parent folders are
    // made, and every new folder and the rename are flushed into their parent
    // folders; true only once all of that reached the disk. Stale temporary
    // files of the target (see RemoveStaleTemporaries) are removed first.
    static bool WriteAll(const std::filesystem::path& path, std::string_view data);
    static bool WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> data);

    // Removes the temporary files that interrupted writes of this target left
    // beside it: only names of the form ".<name>.tmp-<pid>-<n>" that no write
    // in progress holds (a writer keeps a lock on its temporary file). Anything
    // else in the folder is left alone. Stores call it when they load; every
    // write calls it. Answers how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);

    // Keeps the content of a damaged file beside it before anything replaces
    // it, under the first free name of <file>.damaged, <file>.damaged.1, ...;
    // an earlier copy is never overwritten, and an existing copy that already
    // holds the same content is reused (a file found damaged at every load is
    // kept once). The copy's path, or nullopt (logged) when none could be written.
    static std::optional<std::filesystem::path> KeepDamaged(const std::filesystem::path& file, std::string_view content);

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
