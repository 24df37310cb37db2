#pragma once
// The sync engine's four request queues. Each holds batches of file ids,
// sends one id at a time to the back end and answers each batch once.
// Every request carries a number of its own: a completion that is not the
// answer to the request in flight (a duplicate, or a late one from before
// a reset) is ignored, so it can never be credited to another id.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/cloud/BaseCloudSystem.h"
#include "game/cloud/CloudRecords.h"
#include "game/cloud/Ecs.h"
#include "game/cloud/ResultCode.h"

namespace CorvaneCommon::Cloud {

class CloudService;
class SyncCloudSystem;

class SyncBaseQueue : public IInitialiseSystem, public IRequestExecuteSystem {
public:
    SyncBaseQueue(CloudService& service);

    void Initialise() override;
    // Drops the batches; their callbacks hear Failure (after the queue is empty).
    void Reset() override;
    void RequestExecute() override { ConsumeQueueItem(); }

    void AddIds(const std::vector<std::string>& ids, SyncResponse callback);
    void AddId(const std::string& id, SyncResponse callback) { AddIds({id}, std::move(callback)); }
    int QueueCount() const { return static_cast<int>(_requestIdsList.size()); }
    bool IsExecuting() const { return _isExecuting; }
    bool ConsumeQueueItem();

protected:
    virtual void OnQueueOperation(const std::string& id) = 0;
    // A completion for request `token`; the result goes to its batch.
    void OnQueueOperationTerminated(std::uint64_t token, ResultCode result);
    // Marks a request in flight and gives its number.
    std::uint64_t BeginRequest();
    bool IsCurrent(std::uint64_t token) const { return _isExecuting && token == _token; }
    void CleanUpCurrentList();
    IBaseCloud* baseCloud() const;
    using CloudOperation = void (IBaseCloud::*)(const CloudFileData&, ResponseDelegate);
    // What a completion makes of the back end's answer: the result the batch records.
    using Completion = std::function<ResultCode(ResultCode, const CloudResponseData&)>;
    // Starts the request for the id (with its local file when asked) and
    // hands the answer to the request in flight to `completion`.
    void Send(const std::string& id, CloudOperation operation, bool withLocalPath, Completion completion);
    // A commit or resolve that succeeded: the cloud's new tag becomes the id's. False for a failure.
    bool KeepChangeTag(ResultCode result, const CloudResponseData& response);

    CloudService& _service;
    SyncCloudSystem* _syncCloudSystem = nullptr;
    std::vector<std::vector<std::string>> _requestIdsList;
    std::vector<SyncResponse> _callbackList;
    std::vector<std::size_t> _successIdsIndices;
    std::vector<std::size_t> _conflictsIdsIndices;
    std::size_t _innerListIndex = 0;
    bool _isExecuting = false;
    bool _anyFailed = false;
    std::uint64_t _token = 0;
    ResultCode _lastResult = ResultCode::Success;
};

class SyncUploadSystem : public SyncBaseQueue {
public:
    using SyncBaseQueue::SyncBaseQueue;
    // Refused when maxUploadLimit batches are queued: the callback hears
    // FailureExceededUploadLimit and the ids are remembered for a retry.
    void UploadIds(const std::vector<std::string>& ids, SyncResponse callback);
    void UploadId(const std::string& id, SyncResponse callback) { UploadIds({id}, std::move(callback)); }
    bool HasRoom() const;

protected:
    void OnQueueOperation(const std::string& id) override;
};

class SyncDownloadSystem : public SyncBaseQueue {
public:
    using SyncBaseQueue::SyncBaseQueue;
    void RequestExecute() override;
    // A listing of the cloud's ids then a download of them (only the
    // selected ones when given). False, with Failure answered at once,
    // while one is requested or in flight; nothing of that one changes.
    bool DownloadAll(std::optional<std::vector<std::string>> onlySelectedIds, SyncResponse callback);
    void DownloadIds(const std::vector<std::string>& ids, SyncResponse callback) { AddIds(ids, std::move(callback)); }
    void DownloadId(const std::string& id, SyncResponse callback) { AddId(id, std::move(callback)); }
    bool ListingRequested() const { return _isRequestAllIds; }

protected:
    void OnQueueOperation(const std::string& id) override;

private:
    void OnFetchAllIds(std::uint64_t token, ResultCode result, const CloudResponseData& response);
    ResultCode OnFetchedId(ResultCode result, const CloudResponseData& response);

    bool _isRequestAllIds = false;
    SyncResponse _downloadAddCallbackStash;
    std::optional<std::vector<std::string>> _selectedIds;
};

class SyncDeleteSystem : public SyncBaseQueue {
public:
    using SyncBaseQueue::SyncBaseQueue;
    void DeleteIds(const std::vector<std::string>& ids, SyncResponse callback) { AddIds(ids, std::move(callback)); }
    void DeleteId(const std::string& id, SyncResponse callback) { AddId(id, std::move(callback)); }

protected:
    void OnQueueOperation(const std::string& id) override;
};

class SyncResolveSystem : public SyncBaseQueue {
public:
    using SyncBaseQueue::SyncBaseQueue;
    void ResolveIds(const std::vector<std::string>& ids, SyncResponse callback) { AddIds(ids, std::move(callback)); }
    void ResolveId(const std::string& id, SyncResponse callback) { AddId(id, std::move(callback)); }

protected:
    void OnQueueOperation(const std::string& id) override;
};

} // namespace CorvaneCommon::Cloud
