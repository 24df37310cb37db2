#pragma once
// Where the game keeps its files: the persistent data folder (saves, settings),
// the read-only assets and the per-process temporary cache.
#include <filesystem>

namespace eng {

class Folders {
public:
    // $GAME_DATA_DIR, else $XDG_DATA_HOME/dioramas, else $HOME/.local/share/dioramas,
    // unless set. Created the first time it is asked for.
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);

    // $GAME_ASSETS, else the folder the build was configured with, unless set.
    static std::filesystem::path AssetsPath();
    static void SetAssetsPath(const std::filesystem::path& path);
    // Resources the build writes (version, build time, build records), found
    // by name after those under <assets>/resources: $GAME_BUILD_RESOURCES,
    // else the folder the build was configured with, unless set.
    static std::filesystem::path BuildResourcesPath();
    static void SetBuildResourcesPath(const std::filesystem::path& path);
    // <assets>/streaming: files read as they are, not through the resource loader.
    static std::filesystem::path StreamingAssetsPath();

    // A folder under the system temp folder that belongs to this process only;
    // created on first use, removed when the process exits normally.
    static std::filesystem::path TemporaryCachePath();

    // Back to the defaults above (environment read again on next use).
    static void Reset();
};

} // namespace eng
