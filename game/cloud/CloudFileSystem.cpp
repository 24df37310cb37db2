/*
 * Works out which folder belongs to the current account, publishes its paths through the service's
 * PathData, and does the back ends' file access inside it. InitialisePath has to run first: until
 * PathData holds paths, Folder gives an empty string and reads, writes and deletes return false.
 * The account comes from the settings store, so after a change of account the paths stay as they
 * were until InitialisePath runs again.
 */
#include "game/cloud/CloudFileSystem.h"

#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SafePath.h"
#include "engine/store/SettingsStore.h"
#include "game/cloud/CloudConfig.h"
#include "game/cloud/CloudConstant.h"
#include "game/cloud/CloudFileUtils.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/PathData.h"
#include "game/core/D.h"

namespace CorvaneCommon::Cloud {

namespace fs = std::filesystem;

// The comparison decides where the device's first account lives. With both settings at "ab1", true
// gives CloudSave/Default and false gives CloudSave/ab1.
fs::path CloudFileSystem::GetPersistentDataPathForCurrentAccount(bool compareWithDefaultAccount) {
    const std::string current = eng::SettingsStore::GetString(CloudConstant::CURRENT_ACCOUNT_KEY);
    if (current.empty() ||
        (compareWithDefaultAccount && current == eng::SettingsStore::GetString(CloudConstant::DEFAULT_ACCOUNT_KEY)))
        return CloudFileUtils::GetDefaultAccountPersistentData();
    if (auto folder = CloudFileUtils::AccountFolder(current)) return *folder;
    D::Error("Cloud saves: the account id cannot name a folder; the Default folder is used");
    return CloudFileUtils::GetDefaultAccountPersistentData();
}

void CloudFileSystem::EnsureFolderExist(const fs::path& path) {
    if (!path.empty()) CloudFileUtils::CreateFolder(path);
}

// Stores the paths, then prepares the folders on disk. Without a PathData component nothing is
// touched.
void CloudFileSystem::InitialisePath(bool useDefaultAccountsCheck) {
    PathData* paths = _cloudService.GetComponentData<PathData>();
    if (!paths) return;
    const fs::path account = GetPersistentDataPathForCurrentAccount(useDefaultAccountsCheck);
    const fs::path cache = account / CloudConstant::CLOUD_CACHE_FOLDER;
    const fs::path preferences = account / CloudConstant::PREFERENCES_FOLDER;
    paths->SetPersistentDataPath(account.string());
    paths->SetCacheDataPath(cache.string());
    paths->SetTempPath(eng::Folders::TemporaryCachePath().string());
    paths->SetPreferencesDataPath(preferences.string());
    // Must come before the folders are made: the cache is removed whole and then created again
    // empty.
    CloudFileUtils::DeleteFolder(cache);
    EnsureFolderExist(account);
    EnsureFolderExist(cache);
    EnsureFolderExist(preferences);
    // Only the Default folder takes over earlier saves; a named account's folder starts with what
    // it has.
    if (account == CloudFileUtils::GetDefaultAccountPersistentData()) AdoptEarlierSaves(account);
}

void CloudFileSystem::AdoptEarlierSaves(const fs::path& account) {
    const CloudConfig* config = _cloudService.GetComponentData<CloudConfig>();
    if (!config) return;
    auto own = CloudFileUtils::GetAllFileByExt(account, config->SaveFileExtension);
    // One save already in the folder ends the search, so repeated initialisation does not copy
    // again over a folder in use.
    if (own && !own->empty()) return;
    // The order matters: the first folder that has saves is used and the rest are not looked at,
    // so saves of two origins are not mixed.
    std::vector<std::string> earlier{"Offline"};
    const std::string player = eng::SettingsStore::GetString("VelmoraGamerID");
    // The id comes from the settings store and is about to name a folder, so one that SafePath
    // objects to is left out.
    if (!player.empty() && !eng::SafePath::Problem(player)) earlier.push_back(player);
    for (const std::string& name : earlier) {
        auto folder = eng::SafePath::Join(CloudFileUtils::GetRootPersistentData(), name);
        // A player id of "Default" would lead back to the account folder itself, which is skipped.
        if (!folder || *folder == account) continue;
        auto files = CloudFileUtils::GetAllFileByExt(*folder, config->SaveFileExtension);
        if (!files || files->empty()) continue;
        // The files are copied, not moved, so the earlier folder keeps its own. Passing false
        // leaves a file already present under that name as it is.
        for (const fs::path& file : *files) CloudFileUtils::FileCopy(file, account / file.filename(), false);
        D::Log("Cloud saves: the saves of", name, "are now kept in", CloudConstant::DEFAULT_ACCOUNT_FOLDER);
        return;
    }
}

void CloudFileSystem::ClearPersistentData() {
    PathData* paths = _cloudService.GetComponentData<PathData>();
    if (!paths) return;
    // Taken from PathData and not worked out from the settings again, so the folder deleted is the
    // one in use, even if the account setting has changed since.
    const fs::path account = paths->GetPersistentDataPath();
    // Only ever a folder directly inside CloudSave.
    if (!account.empty() && account.parent_path() == CloudFileUtils::GetRootPersistentData() &&
        !eng::SafePath::Problem(account.filename().string()))
        CloudFileUtils::DeleteFolder(account);
    else
        D::Error("Cloud saves: the account folder is not inside CloudSave; nothing is deleted");
    // Runs even when nothing was deleted, and picks the account from the settings afresh.
    InitialisePath(true);
}

std::vector<std::string> CloudFileSystem::GetAllFilesInFolder(const std::string& folder) {
    std::vector<std::string> out;
    if (folder.empty()) return out;
    for (const fs::path& file : eng::Files::ListFiles(folder)) out.push_back(file.string());
    return out;
}

// The empty result matters: PathInFolder refuses an empty folder, which makes the callers below
// fail cleanly.
std::string CloudFileSystem::Folder(bool cache) const {
    const PathData* paths = _cloudService.GetComponentData<PathData>();
    if (!paths) return {};
    return cache ? paths->_cacheDataPath : paths->_persistentDataPath;
}

// fullPath is set before the write, so it also names the target of a write that failed. A refused
// name leaves it unchanged.
bool CloudFileSystem::WriteIn(bool cache, const std::string& name, const std::vector<std::uint8_t>& data,
                              std::string& fullPath) const {
    const auto full = CloudFileUtils::PathInFolder(Folder(cache), name);
    if (!full) return false;
    fullPath = full->string();
    return CloudFileUtils::FileWriteBytes(*full, data);
}

// A refused name leaves data as it was, while a missing or unreadable file leaves it empty,
// because FileReadBytes clears it first.
bool CloudFileSystem::ReadIn(bool cache, const std::string& name, std::vector<std::uint8_t>& data,
                             std::string& fullPath) const {
    const auto full = CloudFileUtils::PathInFolder(Folder(cache), name);
    if (!full) return false;
    fullPath = full->string();
    return CloudFileUtils::FileReadBytes(*full, data);
}

// True also when no such file exists, as FileDelete reports; false for a refused name or a failed
// removal.
bool CloudFileSystem::DeleteIn(bool cache, const std::string& name) const {
    const auto full = CloudFileUtils::PathInFolder(Folder(cache), name);
    return full && CloudFileUtils::FileDelete(*full);
}

} // namespace CorvaneCommon::Cloud
