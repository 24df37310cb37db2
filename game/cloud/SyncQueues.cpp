/*
 * Works through batches of file ids, one back end request at a time per queue. RequestExecute
 * leads to ConsumeQueueItem, which picks the next id of the front batch; OnQueueOperation hands
 * the matching back end call to Send, and the answer returns through a completion to
 * OnQueueOperationTerminated. That records the outcome, moves _innerListIndex on and, after the
 * last id, lets CleanUpCurrentList answer the batch. The queues differ mainly in what their
 * completions do with change tags and files, and the download queue can also turn a cloud listing
 * into a batch.
 */
#include "game/cloud/SyncQueues.h"

#include "game/cloud/BaseCloudSystem.h"
#include "game/cloud/CloudConfig.h"
#include "game/cloud/CloudConstant.h"
#include "game/cloud/CloudFileUtils.h"
#include "game/cloud/CloudPreferences.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/FileStorageData.h"
#include "game/cloud/SyncCloudSystem.h"
#include "game/cloud/SyncFile.h"
#include "game/cloud/SyncFileOperationSystem.h"

namespace CorvaneCommon::Cloud {

SyncBaseQueue::SyncBaseQueue(CloudService& service)
    : _service(service), _syncCloudSystem(service.GetSystem<SyncCloudSystem>()) {}

// Repeats the constructor's lookup. The result may be null, so each use tests it first, and the
// queue still runs without that system.
void SyncBaseQueue::Initialise() { _syncCloudSystem = _service.GetSystem<SyncCloudSystem>(); }

IBaseCloud* SyncBaseQueue::baseCloud() const { return _service.GetBaseCloud(); }

// The callbacks are moved out and run last, so one that adds ids again starts a fresh batch
// instead of having it wiped by the clearing.
void SyncBaseQueue::Reset() {
    std::vector<SyncResponse> dropped = std::move(_callbackList);
    _requestIdsList.clear();
    _callbackList.clear();
    _successIdsIndices.clear();
    _conflictsIdsIndices.clear();
    _innerListIndex = 0;
    _isExecuting = false;
    _anyFailed = false;
    ++_token; // whatever is in flight is answered by nobody now
    for (auto& callback : dropped)
        if (callback) callback(ResultCode::Failure, {});
}

// _requestIdsList and _callbackList run in parallel, one callback slot per batch even when it is
// null. An empty batch has no id whose completion could close it, so it is answered here and never
// queued.
void SyncBaseQueue::AddIds(const std::vector<std::string>& ids, SyncResponse callback) {
    if (ids.empty()) {
        if (callback) callback(ResultCode::Success, ids);
        return;
    }
    _requestIdsList.push_back(ids);
    _callbackList.push_back(std::move(callback));
}

// Must come before the back end call, so that an answer given inside that call is already current.
// If request 1 is answered twice and request 2 has begun, the second answer carries 1, not 2, and
// is dropped.
std::uint64_t SyncBaseQueue::BeginRequest() {
    _isExecuting = true;
    return ++_token;
}

bool SyncBaseQueue::ConsumeQueueItem() {
    if (_isExecuting || _requestIdsList.empty() || _requestIdsList.front().empty() ||
        _innerListIndex >= _requestIdsList.front().size())
        return false;
    // A copy, because an answer that arrives inside OnQueueOperation can finish the batch and
    // erase the list this id came from.
    const std::string id = _requestIdsList.front()[_innerListIndex];
    const Requests* requests = _service.GetComponentData<Requests>();
    // The index stays put, so the same id is tried again on a later call.
    if (requests && requests->HasRequest(id)) return false; // another queue is on this file
    OnQueueOperation(id);
    return true;
}

void SyncBaseQueue::OnQueueOperationTerminated(std::uint64_t token, ResultCode result) {
    if (!IsCurrent(token)) return;
    // Cleared before the bookkeeping, so a repeated answer with this token fails IsCurrent, and a
    // batch callback finds the queue idle.
    _isExecuting = false;
    if (_requestIdsList.empty() || _innerListIndex >= _requestIdsList.front().size()) return;
    // Positions are kept rather than ids. For a batch a, b, c where only b fails, the list ends as
    // 0 and 2, and _anyFailed is set.
    if (ResultCodeUtils::IsSuccess(result)) _successIdsIndices.push_back(_innerListIndex);
    else _anyFailed = true;
    if (result == ResultCode::SuccessWithConflict) _conflictsIdsIndices.push_back(_innerListIndex);
    ++_innerListIndex;
    if (_innerListIndex >= _requestIdsList.front().size()) {
        _lastResult = result;
        CleanUpCurrentList();
    }
}

// Takes the front batch out and resets the per-batch state before any callback runs, so a callback
// may add ids or reset the queue. The index lists refer to this batch only and must be turned into
// ids before they are cleared.
void SyncBaseQueue::CleanUpCurrentList() {
    const std::vector<std::string> batch = std::move(_requestIdsList.front());
    SyncResponse callback = std::move(_callbackList.front());
    _requestIdsList.erase(_requestIdsList.begin());
    _callbackList.erase(_callbackList.begin());
    std::vector<std::string> succeeded, conflicts;
    for (std::size_t i : _successIdsIndices) succeeded.push_back(batch[i]);
    for (std::size_t i : _conflictsIdsIndices) conflicts.push_back(batch[i]);
    const bool anyFailed = _anyFailed;
    _innerListIndex = 0;
    _successIdsIndices.clear();
    _conflictsIdsIndices.clear();
    _anyFailed = false;
    // A batch of several ids is a plain Success only when every id succeeded;
    // one with a failure says Failure and still names the ids that made it.
    ResultCode result = _lastResult;
    // A batch of one keeps its exact result, such as SuccessWithConflict or
    // FailureServerReturnNoBinary. With a, b, c and only b failing, the callback gets Failure with
    // a and c.
    if (batch.size() > 1) result = anyFailed ? ResultCode::Failure : ResultCode::Success;
    if (callback) callback(result, succeeded);
    // Conflicts are raised after the callback, so the requester hears its result first. For larger
    // batches this is where a conflict shows, as their result is reduced to Success or Failure.
    if (_syncCloudSystem)
        for (const std::string& id : conflicts) _syncCloudSystem->RaiseConflict(id);
}

void SyncBaseQueue::Send(const std::string& id, CloudOperation operation, bool withLocalPath, Completion completion) {
    const std::uint64_t token = BeginRequest();
    IBaseCloud* cloud = baseCloud();
    // The token is taken before this test so that a missing back end still ends the request as a
    // failed id, and the batch moves on instead of stalling.
    if (!cloud) return OnQueueOperationTerminated(token, ResultCode::Failure);
    const LocalStorageData* local = _service.GetComponentData<LocalStorageData>();
    // The path stays empty when the operation does not ask for it or no local storage data exists.
    const std::string path = withLocalPath && local ? local->GetPath(id) : std::string();
    (cloud->*operation)(CloudFileData(id, path),
                        [this, token, completion = std::move(completion)](ResultCode r, const CloudResponseData& response) {
                            // Only the answer to the request in flight counts; the check comes before any file work.
                            if (!IsCurrent(token)) return;
                            // The completion runs first, as an argument, and the token is checked
                            // once more inside the call. If the completion resets the queue, its
                            // result is discarded.
                            OnQueueOperationTerminated(token, completion(r, response));
                        });
}

// The tag is stored under the id named in the response, not the id that was requested. True means
// the request succeeded, even when there are no preferences to store the tag in.
bool SyncBaseQueue::KeepChangeTag(ResultCode result, const CloudResponseData& response) {
    if (!ResultCodeUtils::IsSuccess(result)) return false;
    if (auto* prefs = _service.GetComponentData<CloudPreferences>())
        prefs->SetChangeTag(response.FirstFileDataId(), response.FirstFileDataChangeTag());
    return true;
}

// ---- upload

bool SyncUploadSystem::HasRoom() const {
    const CloudConfig* config = _service.GetComponentData<CloudConfig>();
    // Counts batches, not ids, and the batch being sent counts until its last id is answered. With
    // a limit of 3, a fourth batch is refused; without a config, one batch is allowed at a time.
    return QueueCount() < (config ? config->maxUploadLimit : 1);
}

void SyncUploadSystem::UploadIds(const std::vector<std::string>& ids, SyncResponse callback) {
    if (!HasRoom()) {
        if (_syncCloudSystem) _syncCloudSystem->RememberUploads(ids);
        if (callback) callback(ResultCode::FailureExceededUploadLimit, ids);
        return;
    }
    AddIds(ids, std::move(callback));
}

void SyncUploadSystem::OnQueueOperation(const std::string& id) {
    Send(id, &IBaseCloud::Commit, true, [this, id](ResultCode result, const CloudResponseData& response) {
        if (!KeepChangeTag(result, response) && _syncCloudSystem) _syncCloudSystem->RememberFailedUpload(id);
        return result;
    });
}

// ---- download

bool SyncDownloadSystem::DownloadAll(std::optional<std::vector<std::string>> onlySelectedIds, SyncResponse callback) {
    if (_isRequestAllIds) {
        if (callback) callback(ResultCode::Failure, {});
        return false;
    }
    // Only notes the wish; RequestExecute sends the listing later. The flag stays set until the
    // listing is answered, which keeps the stashed callback and selection from being overwritten.
    _isRequestAllIds = true;
    _selectedIds = std::move(onlySelectedIds);
    _downloadAddCallbackStash = std::move(callback);
    return true;
}

void SyncDownloadSystem::RequestExecute() {
    // Queued ids go before a listing. The listing shares _isExecuting and the token with them, so
    // no id is sent while it is in flight.
    if (ConsumeQueueItem()) return;
    if (!_isRequestAllIds || _isExecuting) return;
    const Requests* requests = _service.GetComponentData<Requests>();
    if (requests && requests->HasRequest(CloudConstant::CLOUD_SPECIAL_FETCH_ALL_KEY)) return;
    IBaseCloud* cloud = baseCloud();
    if (!cloud) return;
    const std::uint64_t token = BeginRequest();
    cloud->FetchAllIds([this, token](ResultCode result, const CloudResponseData& response) {
        OnFetchAllIds(token, result, response);
    });
}

void SyncDownloadSystem::OnFetchAllIds(std::uint64_t token, ResultCode result, const CloudResponseData& response) {
    if (!IsCurrent(token)) return;
    _isExecuting = false;
    // Flag and stash are released before any callback runs, so a callback may ask for another
    // listing.
    _isRequestAllIds = false;
    SyncResponse stored = std::move(_downloadAddCallbackStash);
    _downloadAddCallbackStash = nullptr;
    if (result != ResultCode::Success) {
        if (stored) stored(ResultCode::Failure, {});
        return;
    }
    std::vector<std::string> ids;
    for (const auto& entry : response._fileData) {
        if (_selectedIds && std::find(_selectedIds->begin(), _selectedIds->end(), entry.Id) == _selectedIds->end())
            continue;
        // Keeps the first of repeated ids, in listing order, so each file is fetched once in this
        // batch.
        if (std::find(ids.begin(), ids.end(), entry.Id) == ids.end()) ids.push_back(entry.Id);
    }
    if (ids.empty()) {
        if (stored) stored(ResultCode::Success, {});
    } else if (ids.size() > 1) {
        AddIds(ids, std::move(stored));
    } else {
        // A batch of one would pass on its raw result. The wrapper reduces it to Success or
        // Failure, the same answers a larger batch gives.
        AddIds(ids, [stored](ResultCode r, const std::vector<std::string>& done) {
            if (!stored) return;
            if (ResultCodeUtils::IsSuccess(r)) stored(ResultCode::Success, done);
            else stored(ResultCode::Failure, {});
        });
    }
}

void SyncDownloadSystem::OnQueueOperation(const std::string& id) {
    Send(id, &IBaseCloud::Fetch, false,
         [this](ResultCode result, const CloudResponseData& response) { return OnFetchedId(result, response); });
}

ResultCode SyncDownloadSystem::OnFetchedId(ResultCode result, const CloudResponseData& response) {
    if (result != ResultCode::Success) return result;
    const std::string id = response.FirstFileDataId();
    const std::string path = response.FirstFileDataPath();
    const std::string tag = response.FirstFileDataChangeTag();
    if (path.empty() || !CloudFileUtils::FileExist(path)) return ResultCode::FailureServerReturnNoBinary;
    auto* files = _service.GetSystem<SyncFileOperationSystem>();
    auto* local = _service.GetComponentData<LocalStorageData>();
    auto* prefs = _service.GetComponentData<CloudPreferences>();
    auto* cache = _service.GetComponentData<LocalCacheData>();
    const CloudConfig* config = _service.GetComponentData<CloudConfig>();
    if (!files || !local || !prefs || !cache) return ResultCode::Failure;
    std::shared_ptr<CloudMetadata> cloudMeta;
    if (!SyncFileReader::ReadFileMetadata(path, cloudMeta)) return ResultCode::Failure;
    // With no local file there is nothing to conflict with. The tag is stored only after the copy
    // worked, so it never stands for a file that was not written.
    if (!local->ContainsId(id)) {
        if (!files->CopyAndAddFileToLocalStorage(id, path)) return ResultCode::Failure;
        prefs->SetChangeTag(id, tag);
        return ResultCode::Success;
    }
    const bool hasTag = prefs->HasChangeTag(id);
    const bool same = hasTag && files->CompareLocalChangeTagWithCloud(id, tag);
    const std::string thisDevice = CloudMetadata::ThisDeviceIdentifier();
    // The device test needs an id in the cloud metadata and a known id here; "n/a" turns it off.
    const bool otherDevice = cloudMeta->ContainsKey(CloudConstant::DEVICE_UNIQUE_ID_KEY) &&
                             cloudMeta->DeviceUniqueID() != thisDevice && thisDevice != "n/a";
    // A local file with no stored tag has never been matched with the cloud:
    // it is a candidate too, and the time stamps (then the merge) decide.
    bool conflict = !same || (config && config->checkDeviceUniqueId && otherDevice);
    if (conflict) {
        std::shared_ptr<CloudMetadata> localMeta;
        if (SyncFileReader::ReadFileMetadata(local->GetPath(id), localMeta)) {
            auto a = localMeta->GetString(CloudConstant::TIME_STAMP_KEY, std::nullopt);
            auto b = cloudMeta->GetString(CloudConstant::TIME_STAMP_KEY, std::nullopt);
            // Equal time stamps cancel the conflict even when tags or devices differ. If either
            // stamp is missing or the local metadata cannot be read, the conflict stands.
            if (a && b && *a == *b) conflict = false;
        }
    }
    if (conflict) {
        files->CopyAndAddFileToCache(id, path, false);
        // The copy returns nothing, so the cache is asked whether it arrived. The cloud tag goes
        // on the cached record while the local file's stored tag stays as it was.
        if (!cache->ContainsId(id)) return ResultCode::Failure;
        cache->SetRecordTag(id, tag);
        return ResultCode::SuccessWithConflict;
    }
    // The local file is left as it is; only its tag is brought up to the cloud's.
    prefs->SetChangeTag(id, tag);
    return ResultCode::Success;
}

// ---- delete and resolve

void SyncDeleteSystem::OnQueueOperation(const std::string& id) {
    Send(id, &IBaseCloud::Delete, true, [](ResultCode result, const CloudResponseData&) { return result; });
}

void SyncResolveSystem::OnQueueOperation(const std::string& id) {
    // Unlike an upload, a failed resolve is not remembered; it is only reported to the batch.
    Send(id, &IBaseCloud::Resolve, true, [this](ResultCode result, const CloudResponseData& response) {
        KeepChangeTag(result, response);
        return result;
    });
}

} // namespace CorvaneCommon::Cloud
