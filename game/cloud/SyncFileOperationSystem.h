#pragma once
// Every file operation of the sync engine on the account's local save files
// (<account>/<id>.<ext>) and on the cloud copies waiting in its cache.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/cloud/CloudMetadata.h"
#include "game/cloud/Ecs.h"
#include "game/cloud/ResultCode.h"

namespace CorvaneCommon::Cloud {

class CloudService;
class FileStorageData;
class LocalStorageData;
class LocalCacheData;
class CloudPreferences;

class SyncFileOperationSystem : public IInitialiseSystem {
public:
    explicit SyncFileOperationSystem(CloudService& service) : _service(service) {}

    void Initialise() override;
    void Reset() override {}

    void RefreshAll();
    // Maps every file of the folder whose metadata reads; others stay on disk, unmapped.
    void Refresh(FileStorageData& storage, const std::string& basePath);

    std::string GenerateLocalStoragePathFromId(const std::string& id) const;
    std::string GenerateCacheStoragePathFromId(const std::string& id) const;

    // Writes first and maps the id only once its file is on disk.
    ResultCode Save(const std::string& id, ICloudMetadata& metadata, const std::vector<std::uint8_t>& data);
    ResultCode Load(const std::string& id, std::shared_ptr<CloudMetadata>& metadata, std::vector<std::uint8_t>& data);
    ResultCode Load(const std::string& id, std::shared_ptr<CloudMetadata>& metadata);
    bool HasConflict(const std::string& id) const;
    bool HasConflictedFlag(const std::string& id) const;
    bool GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& localMetadata,
                     std::vector<std::uint8_t>& localData, std::shared_ptr<CloudMetadata>& cloudMetadata,
                     std::vector<std::uint8_t>& cloudData);
    bool GetConflictFromCache(const std::string& id, std::shared_ptr<CloudMetadata>& cloudMetadata,
                              std::vector<std::uint8_t>& cloudData);
    bool GetConflictFromCacheRaw(const std::string& id, std::shared_ptr<CloudMetadata>& cloudMetadata,
                                 std::vector<std::uint8_t>& cloudData);
    bool CompareLocalChangeTagWithCloud(const std::string& id, const std::string& cloudChangeTag) const;
    void CopyAndAddFileToCache(const std::string& id, const std::string& path, bool addConflictedFlag);
    bool CopyAndAddFileToLocalStorage(const std::string& id, const std::string& path);
    void ResolveLocal(const std::string& id);
    bool ResolveWithCloud(const std::string& id);
    // Writes the merge first; only a merge on disk drops the cloud copy.
    bool ResolveMerge(const std::string& id, ICloudMetadata& meta, const std::vector<std::uint8_t>& data);
    ResultCode Delete(const std::string& id);
    bool RemoveId(const std::string& id);
    void RemoveIdFromCache(const std::string& id);
    static bool IsValidFile(const std::string& filepath);

private:
    LocalStorageData* local() const;
    LocalCacheData* cache() const;
    CloudPreferences* preferences() const;
    std::string Extension() const;
    // What a local write or read of the id that worked answers: a conflict
    // while a cloud copy of it waits in the cache.
    ResultCode LocalSuccess(const std::string& id) const;

    CloudService& _service;
};

} // namespace CorvaneCommon::Cloud
