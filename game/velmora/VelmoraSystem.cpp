/*
 * Turns save-slot operations into blob store requests and brings the answers back through a locked
 * queue. Each operation takes a snapshot of the player, cache folder and epoch, and the store's
 * callback builds a record from it and pushes it. Execute then drains the queue and runs the
 * completions on its caller's thread. The callbacks hold the shared queue and not this object, so
 * a late answer does not need the system to exist. Reset raises the epoch, which makes answers to
 * earlier requests stale.
 */
#include "game/velmora/VelmoraSystem.h"

#include <filesystem>
#include <regex>
#include <utility>

#include "engine/store/Files.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/PathData.h"

namespace CorvaneCommon::Cloud::VelmoraGames {

namespace fs = std::filesystem;

// The lock lets the store answer from another thread while Execute or Reset works on the queue.
void VelmoraSystem::Queue::Push(EventToDispatchMainThread record) {
    std::lock_guard lock(mutex);
    records.push_back(std::move(record));
}

VelmoraSystem::VelmoraSystem(CloudService& service, std::shared_ptr<eng::IBlobStore> store)
    : BaseCloudSystem(service), _store(std::move(store)), _eventQueue(std::make_shared<Queue>()) {}

// Accepts one or two digits, an underscore and one digit: "SaveSlot3_0" and "SaveSlot12_1" match,
// "SaveSlot123_0" and "SaveSlot3_10" do not. A match holds no path separator, which WriteCacheFile
// relies on to place the file directly in the cache folder.
bool VelmoraSystem::IsSlotIdName(const std::string& name) {
    static const std::regex slotId("^SaveSlot[0-9]{1,2}_[0-9]$");
    return std::regex_match(name, slotId);
}

std::size_t VelmoraSystem::QueuedRecords() const {
    std::lock_guard lock(_eventQueue->mutex);
    return _eventQueue->records.size();
}

void VelmoraSystem::Initialise() {
    if (auto* config = _cloudService.GetCloudConfig()) {
        config->useSafeCommit = false;
        config->checkDeviceUniqueId = true;
    }
}

void VelmoraSystem::Reset() {
    std::deque<EventToDispatchMainThread> dropped;
    {
        // The epoch and the records change under one lock, so a record is either dropped here or
        // meets the new epoch in Execute. A request made in epoch 4 and answered after a reset to
        // 5 is discarded there. The callbacks of dropped records are not called.
        std::lock_guard lock(_eventQueue->mutex);
        ++_eventQueue->epoch;
        dropped.swap(_eventQueue->records);
    }
    // With an error code given, a file that cannot be removed does not throw and the rest are
    // still tried.
    std::error_code ec;
    for (const auto& record : dropped)
        if (!record.cacheFile.empty()) fs::remove(record.cacheFile, ec);
}

// Fixes the player and epoch at the time of the call, so a change of account before the answer
// does not redirect it. Without PathData the cache folder stays empty, and WriteCacheFile then
// refuses to write.
VelmoraSystem::Request VelmoraSystem::MakeRequest() const {
    Request request;
    request.queue = _eventQueue;
    request.player = _cloudService.AccountId();
    if (auto* paths = _cloudService.GetComponentData<PathData>())
        request.cacheFolder = fs::absolute(paths->GetCacheDataPath()).string();
    std::lock_guard lock(_eventQueue->mutex);
    request.epoch = _eventQueue->epoch;
    return request;
}

void VelmoraSystem::Execute() {
    // Records queued by a completion run in this same drain; the lock is never
    // held while a completion runs, so completions may start new requests.
    for (;;) {
        EventToDispatchMainThread record;
        std::uint64_t epoch = 0;
        {
            std::lock_guard lock(_eventQueue->mutex);
            if (_eventQueue->records.empty()) return;
            record = std::move(_eventQueue->records.front());
            _eventQueue->records.pop_front();
            // Read again for each record, so a Reset made by one completion already applies to the
            // next record.
            epoch = _eventQueue->epoch;
        }
        // A stale record is discarded without its callback, together with the cache file written
        // for it.
        if (record.epoch != epoch) {
            std::error_code ec;
            if (!record.cacheFile.empty()) fs::remove(record.cacheFile, ec);
            continue;
        }
        // A record carries either an operation or the conflict mark, so one of these two lines
        // acts on it.
        if (record.internalOperation) (this->*record.internalOperation)(record.callback, record.resultCode, record.responseData);
        if (record.conflict) OnInternalConflicted(record.resultCode, record.responseData);
    }
}

// Code 0 stands for no error, and the switch in PerformFetch depends on that.
CloudResponseData VelmoraSystem::ResponseFor(const std::string& id, const eng::BlobResult& result) {
    CloudResponseData response(id);
    response.platformResultCode = result.error ? result.error->code : 0;
    response.errorMessage = result.error ? result.error->message : std::string();
    return response;
}

VelmoraSystem::EventToDispatchMainThread VelmoraSystem::Answer(const Request& request, InternalOperation operation,
                                                               const ResponseDelegate& callback, const std::string& id,
                                                               const eng::BlobResult& result) {
    EventToDispatchMainThread record;
    record.internalOperation = operation;
    record.callback = callback;
    record.resultCode = result.error ? ResultCode::Failure : ResultCode::Success;
    record.responseData = ResponseFor(id, result);
    record.epoch = request.epoch;
    return record;
}

// The path is handed back only on success. A missing cache folder, an id that is not a slot id or
// a failed write gives false and leaves it untouched.
bool VelmoraSystem::WriteCacheFile(const Request& request, const std::string& id, const eng::BlobBytes& bytes,
                                   std::string& fullPath) {
    if (request.cacheFolder.empty() || !IsSlotIdName(id)) return false;
    const fs::path path = fs::path(request.cacheFolder) / id;
    if (!eng::Files::WriteBytes(path, bytes)) return false;
    fullPath = path.string();
    return true;
}

void VelmoraSystem::AddConflictToEventQueue(const Request& request, const std::string& slotId,
                                            const eng::BlobConflict& conflict, const ResponseDelegate& callback,
                                            int errorCode) {
    // The remote version is preferred if it has content. With a remote blob of 0 bytes and a local
    // one of 120, the local one is written. If neither exists, no conflict is reported and only
    // the operation's own record reaches the queue.
    const auto& bytes = conflict.remote && !conflict.remote->empty() ? conflict.remote : conflict.local;
    std::string fullPath;
    if (!bytes || !WriteCacheFile(request, slotId, *bytes, fullPath)) return;
    EventToDispatchMainThread record;
    record.conflict = true;
    record.callback = callback;
    record.resultCode = ResultCode::SuccessWithConflict;
    record.responseData = CloudResponseData(slotId, fullPath);
    record.responseData.platformResultCode = errorCode;
    record.epoch = request.epoch;
    // Lets Reset and Execute delete the file if the record goes stale before it is handled.
    record.cacheFile = fullPath;
    request.queue->Push(std::move(record));
}

void VelmoraSystem::PerformCommit(const CloudFileData& data, ResponseDelegate callback) {
    const Request request = MakeRequest();
    // Read before the call returns, so the bytes sent are those the file held at this moment.
    auto bytes = eng::Files::ReadBytes(data.Filepath);
    if (!bytes) {
        // A failed read also goes through the queue, so the caller hears of it from Execute like
        // any other result and not from inside this call.
        EventToDispatchMainThread record;
        record.internalOperation = &VelmoraSystem::OnInternalCommited;
        record.callback = std::move(callback);
        record.resultCode = ResultCode::Failure;
        record.responseData = CloudResponseData(data.Id);
        record.responseData.platformResultCode = DISK_ACCESS_ERROR;
        record.responseData.errorMessage = "Cannot find SlotId=" + data.Id + " in path=" + data.Filepath;
        record.epoch = request.epoch;
        request.queue->Push(std::move(record));
        return;
    }
    _store->Write(request.player, data.Id, std::move(*bytes),
                  [request, data, callback = std::move(callback)](eng::BlobResult result) {
                      EventToDispatchMainThread record =
                          Answer(request, &VelmoraSystem::OnInternalCommited, callback, data.Id, result);
                      if (!result.error)
                          record.responseData._fileData.front() = CloudFileData(data.Id, data.Filepath, VELMORA_CHANGE_TAG);
                      // Taken before the record is moved into the queue, since its fields cannot
                      // be relied on afterwards.
                      const int code = record.responseData.platformResultCode;
                      request.queue->Push(std::move(record));
                      // Pushed after the commit's own record, so Execute handles the commit result
                      // first and the conflict second.
                      if (result.conflict) AddConflictToEventQueue(request, data.Id, *result.conflict, callback, code);
                  });
}

void VelmoraSystem::PerformFetch(const CloudFileData& data, ResponseDelegate callback) {
    const Request request = MakeRequest();
    _store->Read(request.player, data.Id, [request, data, callback = std::move(callback)](eng::BlobResult result) {
        EventToDispatchMainThread record = Answer(request, &VelmoraSystem::OnInternalFetched, callback, data.Id, result);
        const int code = record.responseData.platformResultCode;
        // Each branch replaces the result code set by Answer with a more exact one.
        switch (code) {
        // No store error is not yet a success: the id must be a slot id, the blob must have
        // content and the cache file must be written. An empty blob therefore ends as Failure with
        // platform code 0.
        case 0: {
            std::string fullPath;
            if (!IsSlotIdName(data.Id)) {
                // A name from the store is a file name only when it is a slot id.
                record.resultCode = ResultCode::FailureSlotIdNameInvalid;
            } else if (result.bytes && !result.bytes->empty() && WriteCacheFile(request, data.Id, *result.bytes, fullPath)) {
                record.resultCode = ResultCode::Success;
                record.responseData._fileData.front() = CloudFileData(data.Id, fullPath, VELMORA_CHANGE_TAG);
                record.cacheFile = fullPath;
            } else {
                record.resultCode = ResultCode::Failure;
            }
            break;
        }
        case eng::BlobErrorCode::NameInvalid: record.resultCode = ResultCode::FailureSlotIdNameInvalid; break;
        case eng::BlobErrorCode::SizeLimitExceeded: record.resultCode = ResultCode::FailureSlotSizeExceeded; break;
        case eng::BlobErrorCode::NameNotFound: record.resultCode = ResultCode::FailureItemNotInCloud; break;
        // Other errors carry the whole result as text in place of the plain message.
        default:
            record.resultCode = ResultCode::Failure;
            record.responseData.errorMessage = result.ToString();
            break;
        }
        request.queue->Push(std::move(record));
        if (result.conflict) AddConflictToEventQueue(request, data.Id, *result.conflict, callback, code);
    });
}

void VelmoraSystem::PerformDelete(const CloudFileData& data, ResponseDelegate callback) {
    const Request request = MakeRequest();
    // The callback may need a second store call, so it holds the store itself and does not reach
    // it through this object.
    auto store = _store;
    _store->Delete(request.player, data.Id, [request, store, data, callback = std::move(callback)](eng::BlobResult result) {
        if (result.conflict) {
            // The delete is answered by keeping the local version.
            store->ResolveKeepLocal(request.player, data.Id, [request, data, callback](eng::BlobResult resolved) {
                request.queue->Push(Answer(request, &VelmoraSystem::OnInternalDeleted, callback, data.Id, resolved));
            });
            // One record is pushed for each delete. After a conflict the first result is dropped,
            // and the outcome of keeping the local version is reported as the outcome of the
            // delete.
            return;
        }
        request.queue->Push(Answer(request, &VelmoraSystem::OnInternalDeleted, callback, data.Id, result));
    });
}

// Settles a conflict in favour of the local version. Only the id is used from the data, and no
// cache file is written.
void VelmoraSystem::PerformResolve(const CloudFileData& data, ResponseDelegate callback) {
    const Request request = MakeRequest();
    _store->ResolveKeepLocal(request.player, data.Id, [request, data, callback = std::move(callback)](eng::BlobResult result) {
        request.queue->Push(Answer(request, &VelmoraSystem::OnInternalResolved, callback, data.Id, result));
    });
}

void VelmoraSystem::PerformFetchAllIds(const CloudFileData&, ResponseDelegate callback) {
    const Request request = MakeRequest();
    _store->List(request.player, [request, callback = std::move(callback)](eng::BlobResult result) {
        EventToDispatchMainThread record;
        record.internalOperation = &VelmoraSystem::OnInternalFetchedAllIds;
        record.callback = callback;
        record.resultCode = result.error ? ResultCode::Failure : ResultCode::Success;
        record.responseData.platformResultCode = result.error ? result.error->code : 0;
        if (result.error) record.responseData.errorMessage = result.error->message;
        // The paths are empty because nothing has been downloaded yet. Names are passed on
        // unchecked; PerformFetch turns down those that are not slot ids.
        if (!result.error)
            for (const auto& name : result.names)
                record.responseData._fileData.emplace_back(name, std::string(), VELMORA_CHANGE_TAG);
        record.epoch = request.epoch;
        request.queue->Push(std::move(record));
    });
}

} // namespace CorvaneCommon::Cloud::VelmoraGames
