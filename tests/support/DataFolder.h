#pragma once
// A persistent data folder of a test's own: made empty, set as the runtime's
// data folder, removed at the end.
#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/store/Folders.h"

class DataFolder {
public:
    DataFolder() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("dioramas-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        Use();
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Sets it again (after a runtime reset, which forgets it).
    void Use() const { eng::Folders::SetPersistentDataPath(_path); }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};
