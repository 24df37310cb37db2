#pragma once
// Builds the current account's folders, CloudSave/{Default|account}/ with
// CloudSaveCache/ and Preferences/ inside, wiping the cache each time, and
// gives the back ends file access inside the account and cache folders.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/cloud/Ecs.h"

namespace CorvaneCommon::Cloud {

class CloudService;

class CloudFileSystem : public IInitialiseSystem {
public:
    explicit CloudFileSystem(CloudService& service) : _cloudService(service) {}

    void Initialise() override { InitialisePath(true); }
    void Reset() override {}

    void InitialisePath(bool useDefaultAccountsCheck);
    // Default before any sign-in and for the device's first account, else
    // the account's own folder (its id made safe, CloudFileUtils::AccountFolderName).
    static std::filesystem::path GetPersistentDataPathForCurrentAccount(bool compareWithDefaultAccount);
    static void EnsureFolderExist(const std::filesystem::path& path);
    // Deletes the account folder (only ever one inside CloudSave) and builds the folders again.
    void ClearPersistentData();

    // Names are single entries of their folder (checked); false otherwise.
    bool WriteDataToPersistentPath(const std::string& filePath, const std::vector<std::uint8_t>& data,
                                   std::string& outputPath) {
        return WriteIn(false, filePath, data, outputPath);
    }
    bool ReadDataFromPersistentPath(const std::string& filePath, std::vector<std::uint8_t>& data,
                                    std::string& outputPath) {
        return ReadIn(false, filePath, data, outputPath);
    }
    bool DeleteFromPersistentPath(const std::string& filePath) { return DeleteIn(false, filePath); }
    std::vector<std::string> GetAllFilesInPersistentPath() const { return GetAllFilesInFolder(Folder(false)); }
    bool WriteDataToTempCachePath(const std::string& filePath, const std::vector<std::uint8_t>& data,
                                  std::string& fullPath) {
        return WriteIn(true, filePath, data, fullPath);
    }
    bool ReadDataToTempCachePath(const std::string& filePath, std::vector<std::uint8_t>& data, std::string& fullPath) {
        return ReadIn(true, filePath, data, fullPath);
    }
    bool DeleteFromTempCachePath(const std::string& filePath) { return DeleteIn(true, filePath); }
    std::vector<std::string> GetAllFilesInTempCache() const { return GetAllFilesInFolder(Folder(true)); }
    // The files directly in a folder, sorted by name.
    static std::vector<std::string> GetAllFilesInFolder(const std::string& folder);

private:
    // The first local saves kept the files of play before any sign-in in
    // CloudSave/Offline (or the signed-in player's id); a Default folder
    // without saves takes theirs, so nothing stored then is lost.
    void AdoptEarlierSaves(const std::filesystem::path& account);
    // The account folder, or its cache folder; empty before the folders are built.
    std::string Folder(bool cache) const;
    bool WriteIn(bool cache, const std::string& name, const std::vector<std::uint8_t>& data, std::string& fullPath) const;
    bool ReadIn(bool cache, const std::string& name, std::vector<std::uint8_t>& data, std::string& fullPath) const;
    bool DeleteIn(bool cache, const std::string& name) const;

    CloudService& _cloudService;
};

} // namespace CorvaneCommon::Cloud
