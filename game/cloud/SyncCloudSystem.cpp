/*
 * Writes saves to local files first and then passes the change to the cloud through the upload,
 * download, delete and resolve queues, which Execute moves on while the service is online. Three
 * id sets remember work across calls: _pendingUploads and _pendingDeletes go out from
 * SendRemembered, while _retryAfterSync waits for the end of a sync. A sync downloads first and
 * uploads what is left afterwards, so that conflicts show up before local files are sent.
 * Initialise must run before cloud work, since it looks up the queues and binds the conflict
 * handler that Reset removes.
 */
#include "game/cloud/SyncCloudSystem.h"

#include <algorithm>

#include "game/cloud/BaseCloudSystem.h"
#include "game/cloud/CloudConfig.h"
#include "game/cloud/CloudPreferences.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/FileStorageData.h"
#include "game/cloud/SyncCloudState.h"
#include "game/cloud/SyncFileOperationSystem.h"
#include "game/cloud/SyncQueues.h"

namespace CorvaneCommon::Cloud {

namespace {
void Answer(const SyncResponse& cb, ResultCode code, const std::string& id) {
    if (cb) cb(code, {id});
}
} // namespace

// Only the file storage system is looked up here; the queue pointers stay null until Initialise,
// which is why the methods below check them.
SyncCloudSystem::SyncCloudSystem(CloudService& service)
    : _service(service), _fileStorageSystem(service.GetSystem<SyncFileOperationSystem>()) {}

void SyncCloudSystem::Initialise() {
    _fileStorageSystem = _service.GetSystem<SyncFileOperationSystem>();
    _baseCloudSystem = _service.GetBaseCloud();
    _uploadSystem = _service.GetSystem<SyncUploadSystem>();
    _downloadSystem = _service.GetSystem<SyncDownloadSystem>();
    _deleteSystem = _service.GetSystem<SyncDeleteSystem>();
    _resolveSystem = _service.GetSystem<SyncResolveSystem>();
    if (_baseCloudSystem)
        _baseCloudSystem->conflictAction().Add(this, [this](const CloudResponseData& r) { OnConflicted(r); });
}

void SyncCloudSystem::Reset() {
    if (_baseCloudSystem) _baseCloudSystem->conflictAction().Remove(this);
    _pendingUploads.clear();
    _pendingDeletes.clear();
    _retryAfterSync.clear();
}

bool SyncCloudSystem::IsOffline() const {
    const SyncCloudState* state = _service.GetComponentData<SyncCloudState>();
    // A service without the state component counts as offline, so nothing is sent before it
    // exists.
    return !state || state->GetBlockedCloudRequests();
}

// Ids in _retryAfterSync do not count as work, since they move only when the next sync ends and
// would otherwise keep this true for as long as none is asked for.
bool SyncCloudSystem::IsBusy() const {
    const Requests* requests = _service.GetComponentData<Requests>();
    auto busy = [](const SyncBaseQueue* q) { return q && (q->QueueCount() > 0 || q->IsExecuting()); };
    return busy(_uploadSystem) || busy(_downloadSystem) || busy(_deleteSystem) || busy(_resolveSystem) ||
           (_downloadSystem && _downloadSystem->ListingRequested()) || (requests && requests->Count() > 0) ||
           !_pendingUploads.empty() || !_pendingDeletes.empty();
}

void SyncCloudSystem::RememberFailedUpload(const std::string& id) {
    _retryAfterSync.insert(id);
}

void SyncCloudSystem::SendRemembered() {
    if (!_pendingDeletes.empty() && _deleteSystem) {
        const std::vector<std::string> ids(_pendingDeletes.begin(), _pendingDeletes.end());
        _pendingDeletes.clear();
        _deleteSystem->DeleteIds(ids, nullptr);
    }
    // A sync on its way decides first; a file in conflict goes up with its resolution.
    if (_pendingUploads.empty() || !_uploadSystem || !_uploadSystem->HasRoom() ||
        (_downloadSystem && _downloadSystem->ListingRequested()))
        return;
    const LocalStorageData* local = _service.GetComponentData<LocalStorageData>();
    std::vector<std::string> ids;
    for (const std::string& id : _pendingUploads)
        if (!HasConflict(id) && local && local->ContainsId(id)) ids.push_back(id);
    // Cleared before UploadIds, so that ids handed back through RememberUploads during the call
    // survive for a later pass.
    _pendingUploads.clear();
    if (!ids.empty()) _uploadSystem->UploadIds(ids, nullptr);
}

void SyncCloudSystem::Execute() {
    // Being offline also stops the queues from being advanced here, so batches already in them
    // wait until requests are allowed again.
    if (IsOffline()) return;
    SendRemembered();
    if (_downloadSystem) _downloadSystem->RequestExecute();
    if (_uploadSystem) _uploadSystem->ConsumeQueueItem();
    if (_deleteSystem) _deleteSystem->ConsumeQueueItem();
    if (_resolveSystem) _resolveSystem->ConsumeQueueItem();
}

// Without ids there is no filter. Offline, the call answers Success with an empty list and
// downloads nothing, so Success alone does not prove that the cloud was reached.
void SyncCloudSystem::InternalDownloadAll(std::optional<std::vector<std::string>> ids, SyncResponse callback) {
    if (IsOffline()) {
        if (callback) callback(ResultCode::Success, {});
        return;
    }
    if (!_downloadSystem) {
        if (callback) callback(ResultCode::Failure, {});
        return;
    }
    SyncResponse completion = [this, callback](ResultCode r, const std::vector<std::string>& done) {
        // The caller hears first, so what it changes in local files or conflicts is already
        // visible when the uploads are chosen.
        if (callback) callback(r, done);
        OnInternalDownloadAllFinished(r, done);
    };
    // Only an accepted sync sets the filter; a refused one leaves the running one's.
    std::optional<std::vector<std::string>> filter = ids;
    if (_downloadSystem->DownloadAll(std::move(ids), std::move(completion))) _localIdsToSync = std::move(filter);
}

// Picks the uploads that follow a sync. With local files A, B and C, no filter and only B
// downloaded, A and C go up; B joins them only if it is in _pendingUploads or _retryAfterSync and
// has no conflict. With the filter set to A and B, C is skipped and A alone goes up.
void SyncCloudSystem::OnInternalDownloadAllFinished(ResultCode result, const std::vector<std::string>& ids) {
    // A batch that partly failed still uploads what the cloud lacks.
    if (result != ResultCode::Success && ids.empty()) return;
    const LocalStorageData* local = _service.GetComponentData<LocalStorageData>();
    if (!local || IsOffline() || !_uploadSystem) return;
    std::vector<std::string> remaining;
    for (const std::string& id : local->GetIds()) {
        if (_localIdsToSync &&
            std::find(_localIdsToSync->begin(), _localIdsToSync->end(), id) == _localIdsToSync->end())
            continue;
        const bool downloaded = std::find(ids.begin(), ids.end(), id) != ids.end();
        // Downloaded without a conflict: uploaded only when a local change waits for the cloud.
        if (downloaded && ((!_pendingUploads.count(id) && !_retryAfterSync.count(id)) || HasConflict(id))) continue;
        remaining.push_back(id);
    }
    // These ids are going up now, so they leave both sets; otherwise SendRemembered or the next
    // sync would send them a second time.
    for (const std::string& id : remaining) {
        _pendingUploads.erase(id);
        _retryAfterSync.erase(id);
    }
    if (!remaining.empty()) _uploadSystem->UploadIds(remaining, nullptr);
}

bool SyncCloudSystem::Save(const std::string& id, ICloudMetadata& metadata, const std::vector<std::uint8_t>& data,
                           SyncResponse commitCallback, bool saveLocallyOnly) {
    // Only Failure stops the save: SuccessWithConflict also means the file was written.
    if (!_fileStorageSystem || _fileStorageSystem->Save(id, metadata, data) == ResultCode::Failure) {
        Answer(commitCallback, ResultCode::Failure, id);
        return false;
    }
    // A new local file replaces an earlier offline delete, which would otherwise remove the cloud
    // copy later.
    _pendingDeletes.erase(id);
    if (saveLocallyOnly) {
        Answer(commitCallback, ResultCode::Success, id);
        return true;
    }
    if (IsOffline() || !_uploadSystem) {
        // The callback gets Success for the local write alone; the upload follows from
        // SendRemembered.
        _pendingUploads.insert(id);
        Answer(commitCallback, ResultCode::Success, id);
        return true;
    }
    const CloudConfig* config = _service.GetComponentData<CloudConfig>();
    if (config && config->useSafeCommit && _downloadSystem) {
        // The cloud copy is fetched before the upload. FailureItemNotInCloud counts as a go-ahead,
        // because a first save has nothing there to fetch; other results go to the caller and no
        // upload is queued.
        _downloadSystem->DownloadId(id, [this, id, commitCallback](ResultCode r, const std::vector<std::string>&) {
            if (r == ResultCode::Success || r == ResultCode::FailureItemNotInCloud) {
                if (_uploadSystem) _uploadSystem->UploadId(id, commitCallback);
            } else {
                Answer(commitCallback, r, id);
            }
        });
    } else {
        _uploadSystem->UploadId(id, commitCallback);
    }
    return true;
}

bool SyncCloudSystem::Load(const std::string& id, std::shared_ptr<CloudMetadata>& metadata,
                           std::vector<std::uint8_t>& data) {
    return _fileStorageSystem && ResultCodeUtils::IsSuccess(_fileStorageSystem->Load(id, metadata, data));
}

bool SyncCloudSystem::Load(const std::string& id, std::shared_ptr<CloudMetadata>& metadata) {
    return _fileStorageSystem && ResultCodeUtils::IsSuccess(_fileStorageSystem->Load(id, metadata));
}

void SyncCloudSystem::Delete(const std::string& id, SyncResponse callback) {
    if (_fileStorageSystem) _fileStorageSystem->Delete(id);
    _pendingUploads.erase(id);
    if (IsOffline() || !_deleteSystem) {
        // Sent once the cloud can take it, so the cloud's copy does not come back.
        _pendingDeletes.insert(id);
        Answer(callback, ResultCode::Success, id);
        return;
    }
    _deleteSystem->DeleteId(id, std::move(callback));
}

bool SyncCloudSystem::GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& localMetadata,
                                  std::vector<std::uint8_t>& localData, std::shared_ptr<CloudMetadata>& cloudMetadata,
                                  std::vector<std::uint8_t>& cloudData) {
    return _fileStorageSystem &&
           _fileStorageSystem->GetConflict(id, localMetadata, localData, cloudMetadata, cloudData);
}

bool SyncCloudSystem::HasConflict(const std::string& id) {
    return _fileStorageSystem && _fileStorageSystem->HasConflict(id);
}

void SyncCloudSystem::SendResolution(const std::string& id, bool flagged, SyncResponse cb) {
    if (IsOffline()) {
        _pendingUploads.insert(id);
        return Answer(cb, ResultCode::Success, id);
    }
    if (flagged && _resolveSystem) _resolveSystem->ResolveId(id, std::move(cb));
    else if (_uploadSystem) _uploadSystem->UploadId(id, std::move(cb));
}

void SyncCloudSystem::ResolveWithLocal(const std::string& id, SyncResponse cb) {
    if (!_fileStorageSystem) return Answer(cb, ResultCode::Failure, id);
    const bool flagged = _fileStorageSystem->HasConflictedFlag(id);
    _fileStorageSystem->ResolveLocal(id);
    SendResolution(id, flagged, std::move(cb));
}

void SyncCloudSystem::ResolveWithCloud(const std::string& id, SyncResponse cb) {
    if (!_fileStorageSystem) return Answer(cb, ResultCode::Failure, id);
    // The flag and the change tag are both read before the cached entry is removed. The tag then
    // goes into the preferences, so the new local file is known as that cloud version when
    // CompareLocalChangeTagWithCloud is asked.
    const bool flagged = _fileStorageSystem->HasConflictedFlag(id);
    const LocalCacheData* cache = _service.GetComponentData<LocalCacheData>();
    const std::string tag = cache ? cache->GetRecordTag(id) : std::string();
    if (!_fileStorageSystem->ResolveWithCloud(id)) return Answer(cb, ResultCode::Failure, id);
    if (auto* prefs = _service.GetComponentData<CloudPreferences>()) prefs->SetChangeTag(id, tag);
    _pendingUploads.erase(id);
    // The local file is now a copy of the cloud's, so no upload is needed; only a conflict flagged
    // by the back end still goes through the resolve queue.
    if (flagged && !IsOffline() && _resolveSystem) _resolveSystem->ResolveId(id, std::move(cb));
    else Answer(cb, ResultCode::Success, id);
}

void SyncCloudSystem::ResolveWithMerge(const std::string& id, ICloudMetadata& meta,
                                       const std::vector<std::uint8_t>& data, SyncResponse cb) {
    if (!_fileStorageSystem) return Answer(cb, ResultCode::Failure, id);
    const bool flagged = _fileStorageSystem->HasConflictedFlag(id);
    if (!_fileStorageSystem->ResolveMerge(id, meta, data)) return Answer(cb, ResultCode::Failure, id);
    SendResolution(id, flagged, std::move(cb));
}

std::vector<std::string> SyncCloudSystem::GetIds() {
    const LocalStorageData* local = _service.GetComponentData<LocalStorageData>();
    return local ? local->GetIds() : std::vector<std::string>{};
}

std::vector<std::string> SyncCloudSystem::GetConflictIds() {
    std::vector<std::string> out;
    for (const std::string& id : GetIds())
        if (HasConflict(id)) out.push_back(id);
    return out;
}

// Stores the cloud's file in the cache with the conflict flag, and keeps its change tag for
// ResolveWithCloud. The event comes last, so that a listener can turn to the cached copy at once.
void SyncCloudSystem::OnConflicted(const CloudResponseData& response) {
    if (!response.HasFileData() || !_fileStorageSystem) return;
    const std::string id = response.FirstFileDataId();
    _fileStorageSystem->CopyAndAddFileToCache(id, response.FirstFileDataPath(), true);
    if (auto* cache = _service.GetComponentData<LocalCacheData>()) cache->SetRecordTag(id, response.FirstFileDataChangeTag());
    _onConflict.Invoke(id);
}

} // namespace CorvaneCommon::Cloud
