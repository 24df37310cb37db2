#pragma once
// An empty folder of a test's own under the system temp folder, named by the
// prefix, the process and a count, and removed with all it holds at the end.
#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "dioramas-test") {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};
