#pragma once
// The sync engine: keeps the account's local save files and their cloud
// copies in step through four request queues. Local files are written and
// read at once; only the cloud side waits. Uploads refused by the queue
// limit or asked for while offline, and deletes made while offline, are
// remembered and sent once the cloud can take them.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/cloud/CloudMetadata.h"
#include "game/cloud/CloudRecords.h"
#include "game/cloud/Ecs.h"
#include "game/cloud/ResultCode.h"
#include "game/core/CallbackList.h"

namespace CorvaneCommon::Cloud {

class CloudService;
class SyncFileOperationSystem;
class SyncUploadSystem;
class SyncDownloadSystem;
class SyncDeleteSystem;
class SyncResolveSystem;

using ConflictEvent = CallbackList<const std::string&>;

class ISyncCloud {
public:
    virtual ~ISyncCloud() = default;
    virtual void SyncAll(SyncResponse callback) = 0;
    virtual void SyncWithIds(const std::vector<std::string>& ids, SyncResponse callback) = 0;
    virtual ConflictEvent& OnConflict() = 0;
    virtual bool Save(const std::string& id, ICloudMetadata& metadata, const std::vector<std::uint8_t>& data,
                      SyncResponse commitCallback, bool saveLocallyOnly) = 0;
    virtual bool Load(const std::string& id, std::shared_ptr<CloudMetadata>& metadata,
                      std::vector<std::uint8_t>& data) = 0;
    virtual bool Load(const std::string& id, std::shared_ptr<CloudMetadata>& metadata) = 0;
    virtual void Delete(const std::string& id, SyncResponse callback) = 0;
    virtual bool GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& localMetadata,
                             std::vector<std::uint8_t>& localData, std::shared_ptr<CloudMetadata>& cloudMetadata,
                             std::vector<std::uint8_t>& cloudData) = 0;
    virtual bool HasConflict(const std::string& id) = 0;
    virtual void ResolveWithLocal(const std::string& id, SyncResponse resolveCallback) = 0;
    virtual void ResolveWithCloud(const std::string& id, SyncResponse resolveCallback) = 0;
    virtual void ResolveWithMerge(const std::string& id, ICloudMetadata& meta, const std::vector<std::uint8_t>& data,
                                  SyncResponse resolveCallback) = 0;
    virtual std::vector<std::string> GetIds() = 0;
    virtual std::vector<std::string> GetConflictIds() = 0;
};

class SyncCloudSystem : public IInitialiseSystem, public IExecuteSystem, public ISyncCloud {
public:
    explicit SyncCloudSystem(CloudService& service);

    void Initialise() override;
    // Unbinds from the back end and forgets what waited for the cloud (it
    // belonged to the account being left).
    void Reset() override;
    void Execute() override;

    void SyncAll(SyncResponse callback) override { InternalDownloadAll(std::nullopt, std::move(callback)); }
    void SyncWithIds(const std::vector<std::string>& ids, SyncResponse callback) override {
        InternalDownloadAll(ids, std::move(callback));
    }
    void InternalDownloadAll(std::optional<std::vector<std::string>> ids, SyncResponse callback);
    ConflictEvent& OnConflict() override { return _onConflict; }
    bool Save(const std::string& id, ICloudMetadata& metadata, const std::vector<std::uint8_t>& data,
              SyncResponse commitCallback, bool saveLocallyOnly) override;
    bool Load(const std::string& id, std::shared_ptr<CloudMetadata>& metadata,
              std::vector<std::uint8_t>& data) override;
    bool Load(const std::string& id, std::shared_ptr<CloudMetadata>& metadata) override;
    void Delete(const std::string& id, SyncResponse callback) override;
    bool GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& localMetadata,
                     std::vector<std::uint8_t>& localData, std::shared_ptr<CloudMetadata>& cloudMetadata,
                     std::vector<std::uint8_t>& cloudData) override;
    bool HasConflict(const std::string& id) override;
    void ResolveWithLocal(const std::string& id, SyncResponse resolveCallback) override;
    void ResolveWithCloud(const std::string& id, SyncResponse resolveCallback) override;
    // A merge that cannot be written answers Failure and keeps the cloud copy.
    void ResolveWithMerge(const std::string& id, ICloudMetadata& meta, const std::vector<std::uint8_t>& data,
                          SyncResponse resolveCallback) override;
    std::vector<std::string> GetIds() override;
    std::vector<std::string> GetConflictIds() override;

    SyncDownloadSystem* DownloadSystem() const { return _downloadSystem; }
    bool IsOffline() const;
    // Whether anything waits for the cloud: a batch, a listing, a request in
    // flight, or a remembered upload or delete.
    bool IsBusy() const;

    void RaiseConflict(const std::string& id) { _onConflict.Invoke(id); }
    void RememberUploads(const std::vector<std::string>& ids) { _pendingUploads.insert(ids.begin(), ids.end()); }
    // An upload the cloud failed goes up again after the next sync.
    void RememberFailedUpload(const std::string& id);
    const std::set<std::string>& pendingUploads() const { return _pendingUploads; }
    const std::set<std::string>& pendingDeletes() const { return _pendingDeletes; }

private:
    void OnInternalDownloadAllFinished(ResultCode result, const std::vector<std::string>& ids);
    void OnConflicted(const CloudResponseData& response);
    void SendRemembered();
    // Sends a local file that now settles a conflict: through the resolve
    // queue when the cloud flagged the conflict, else as an upload; offline,
    // it waits with the other uploads.
    void SendResolution(const std::string& id, bool flagged, SyncResponse cb);

    CloudService& _service;
    SyncFileOperationSystem* _fileStorageSystem = nullptr;
    class IBaseCloud* _baseCloudSystem = nullptr;
    SyncUploadSystem* _uploadSystem = nullptr;
    SyncDownloadSystem* _downloadSystem = nullptr;
    SyncDeleteSystem* _deleteSystem = nullptr;
    SyncResolveSystem* _resolveSystem = nullptr;
    ConflictEvent _onConflict;
    std::optional<std::vector<std::string>> _localIdsToSync;
    std::set<std::string> _pendingUploads;
    std::set<std::string> _pendingDeletes;
    std::set<std::string> _retryAfterSync;
};

} // namespace CorvaneCommon::Cloud
