/*
 * Starts the base store with an empty path, which keeps it in memory only, and sets the real path
 * once JoinAll accepts the user id.
 */
#include "game/prefs/SharedStorageSteamworks.h"

#include "engine/store/Folders.h"
#include "engine/store/SafePath.h"
#include "game/core/D.h"

SharedStorageSteamworks::SharedStorageSteamworks(const std::string& userId)
    : SharedStorageFile(std::filesystem::path()) {
    auto path = eng::SafePath::JoinAll(eng::Folders::PersistentDataPath(), {"UserData" + userId, kFileName});
    if (path) _filePath = *path;
    else D::Error("The store user id cannot name a folder; the shared store is kept in memory only");
}
