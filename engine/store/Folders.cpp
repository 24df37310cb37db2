#include "engine/store/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

#ifndef GAME_BUILD_RESOURCES_DIR
#define GAME_BUILD_RESOURCES_DIR "build-resources"
#endif
#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kGameFolderName = "dioramas";

// An environment variable, treating an empty value as unset.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// Relative paths are fixed against the working folder of the moment, so a later
// change of working folder does not move the data.
fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::absolute(path, ec);
    return ec ? path : result.lexically_normal();
}

fs::path DefaultPersistentDataPath() {
    if (auto dir = Env("GAME_DATA_DIR")) return Absolute(*dir);
    // The base-directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg) / kGameFolderName;
    if (auto home = Env("HOME")) return fs::path(*home) / ".local" / "share" / kGameFolderName;
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    Log::Warning("no HOME set; persistent data goes to " + (tmp / kGameFolderName).string());
    return tmp / kGameFolderName;
}

fs::path DefaultAssetsPath() {
    if (auto dir = Env("GAME_ASSETS")) return Absolute(*dir);
    return fs::path(GAME_ASSETS_DIR);
}

// Owns the process's temporary cache folder and removes it at exit.
struct TemporaryCache {
    std::optional<fs::path> path;
    ~TemporaryCache() {
        if (!path) return;
        std::error_code ec;
        fs::remove_all(*path, ec);
    }
};

TemporaryCache& Cache() {
    static TemporaryCache cache;
    return cache;
}

struct FolderState {
    std::optional<fs::path> persistent;
    bool persistentCreated = false;
    std::optional<fs::path> assets;
    std::optional<fs::path> buildResources;
};

FolderState& State() {
    static FolderState s;
    return s;
}

ResetRegistration resetFolders(10, [] { Folders::Reset(); });

} // namespace

fs::path Folders::PersistentDataPath() {
    auto& s = State();
    if (!s.persistent) s.persistent = DefaultPersistentDataPath();
    if (!s.persistentCreated) {
        // Tried once per setting: a folder that cannot be made is reported once,
        // and the writes into it report their own failures.
        s.persistentCreated = true;
        std::error_code ec;
        fs::create_directories(*s.persistent, ec);
        if (ec) Log::Error("cannot create the persistent data folder " + s.persistent->string() + ": " + ec.message());
    }
    return *s.persistent;
}

void Folders::SetPersistentDataPath(const fs::path& path) {
    auto& s = State();
    s.persistent = Absolute(path);
    s.persistentCreated = false;
}

fs::path Folders::AssetsPath() {
    auto& s = State();
    if (!s.assets) s.assets = DefaultAssetsPath();
    return *s.assets;
}

void Folders::SetAssetsPath(const fs::path& path) { State().assets = Absolute(path); }

fs::path Folders::BuildResourcesPath() {
    auto& s = State();
    if (!s.buildResources) {
        if (auto dir = Env("GAME_BUILD_RESOURCES")) s.buildResources = Absolute(*dir);
        else s.buildResources = fs::path(GAME_BUILD_RESOURCES_DIR);
    }
    return *s.buildResources;
}

void Folders::SetBuildResourcesPath(const fs::path& path) { State().buildResources = Absolute(path); }

fs::path Folders::StreamingAssetsPath() { return AssetsPath() / "streaming"; }

fs::path Folders::TemporaryCachePath() {
    auto& cache = Cache();
    if (cache.path) return *cache.path;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp makes the name unique and the folder in one step, so two processes
    // (or a stale folder from an earlier one with the same id) never share it.
    std::string pattern = (base / "dioramas-cache-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data())) {
        cache.path = fs::path(buffer.data());
    } else {
        std::error_code err(errno, std::generic_category());
        Log::Error("cannot create the temporary cache folder under " + base.string() + ": " + err.message());
        return base;
    }
    return *cache.path;
}

void Folders::Reset() { State() = FolderState{}; }

} // namespace eng
