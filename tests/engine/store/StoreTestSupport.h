/*
 * Gives the store tests a private folder on disk, plain file helpers and a way to change
 * environment variables. SetUp points Folders at a data folder inside the new root, and TearDown
 * removes the root with its content.
 */
#pragma once
// A fresh temporary folder for each test, used as the persistent data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/store/Folders.h"

namespace eng::test {

inline std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "store-test-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, so it needs a writable buffer that
    // ends in a zero byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    return std::filesystem::path(buffer.data());
}

class FreshDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeTempFolder();
        data = root / "data";
        Folders::SetPersistentDataPath(data);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken away rights on the root, and without them the removal would fail.
        // Errors go to ec, so cleaning up does not throw.
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root, ec);
    }

    // Written with plain streams, so tests of the store do not depend on Files.
    static void WriteRaw(const std::filesystem::path& path, const std::string& content) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    static std::optional<std::string> ReadRaw(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> Entries(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted to compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path root;
    std::filesystem::path data;
};

// Sets or clears environment variables for one test and puts them back after.
class EnvGuard {
public:
    void Set(const char* name, const std::optional<std::string>& value) {
        Remember(name);
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvGuard() {
        // Undone newest first, so a variable set twice ends at its oldest value: with HOME at /a,
        // then cleared, then set to /b, the steps restore it to unset and then to /a.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }

private:
    void Remember(const char* name) {
        const char* old = std::getenv(name);
        // Copied at once, because a later setenv may invalidate the pointer from getenv.
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

} // namespace eng::test
