/*
 * Guards platform cloud operations with a table of requests in flight, keyed by file id. The
 * public calls all pass through PerformOperation, which records the request, wraps the caller's
 * callback and starts the virtual Perform method of the back end. The wrapped callback removes the
 * record on completion, so a back end that never calls it leaves that id blocked until
 * RemoveRequest is used.
 */
#include "game/cloud/BaseCloudSystem.h"

#include "game/cloud/CloudConfig.h"
#include "game/cloud/CloudFileUtils.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/PathData.h"

namespace CorvaneCommon::Cloud {

Requests* BaseCloudSystem::requests() const { return _cloudService.GetComponentData<Requests>(); }

void BaseCloudSystem::PerformOperation(const CloudFileData& data, PlatformOperation platformOperation,
                                       ResponseDelegate callback, bool dropAfterCallback) {
    Requests* table = requests();
    // A missing table is answered with Failure too, since the request could not be tracked.
    if (!table || table->HasRequest(data.Id)) {
        if (callback) callback(ResultCode::Failure, CloudResponseData(data.Id));
        return;
    }
    // The serial tells apart two requests for one id. If the first is removed and a second is
    // added, a late completion of the first carries the old serial and leaves the second's record
    // in place.
    const std::uint64_t serial = table->Add(data);
    CloudService* service = &_cloudService;
    const std::string id = data.Id;
    ResponseDelegate completion = [service, id, serial, dropAfterCallback,
                                   callback = std::move(callback)](ResultCode code, const CloudResponseData& r) {
        auto drop = [&] {
            // Looked up again because the completion may run much later, when the table may be
            // gone.
            if (Requests* t = service->GetComponentData<Requests>()) t->Remove(id, serial);
        };
        // Dropping first lets the callback start a new request for the same id. A fetch drops
        // afterwards, so such a request from inside its callback is refused.
        if (!dropAfterCallback) drop();
        if (callback) callback(code, r);
        if (dropAfterCallback) drop();
    };
    (this->*platformOperation)(data, std::move(completion));
}

void BaseCloudSystem::Fetch(const CloudFileData& data, ResponseDelegate callback) {
    PerformOperation(data, &BaseCloudSystem::PerformFetch, std::move(callback), true);
}
void BaseCloudSystem::Delete(const CloudFileData& data, ResponseDelegate callback) {
    PerformOperation(data, &BaseCloudSystem::PerformDelete, std::move(callback), false);
}
void BaseCloudSystem::Commit(const CloudFileData& data, ResponseDelegate callback) {
    PerformOperation(data, &BaseCloudSystem::PerformCommit, std::move(callback), false);
}
void BaseCloudSystem::Resolve(const CloudFileData& data, ResponseDelegate callback) {
    PerformOperation(data, &BaseCloudSystem::PerformResolve, std::move(callback), false);
}
void BaseCloudSystem::FetchAllIds(ResponseDelegate callback) {
    PerformOperation(CloudFileData::CreateFetchAllIds(), &BaseCloudSystem::PerformFetchAllIds, std::move(callback),
                     false);
}

void BaseCloudSystem::OnInternalConflicted(ResultCode, const CloudResponseData& response) {
    // Only informs the listeners; the request stays in the table until its own completion runs.
    _conflictAction.Invoke(response);
}

void BaseCloudSystem::RemoveRequest(const std::string& id) {
    // Removes by id alone, without comparing serials.
    if (Requests* t = requests(); t && !id.empty()) t->Remove(id);
}

std::string BaseCloudSystem::EditorTestConflictSaveSlotPath(const std::string& slotID) const {
    const PathData* paths = _cloudService.GetComponentData<PathData>();
    const CloudConfig* config = _cloudService.GetComponentData<CloudConfig>();
    if (!paths || !config || paths->EditorConflictFolderPath.empty()) return {};
    return (std::filesystem::path(paths->EditorConflictFolderPath) / (slotID + "." + config->SaveFileExtension))
        .string();
}

bool BaseCloudSystem::EditorContainsConflictSaveSlots(const std::string& slotID) const {
    return CloudFileUtils::FileExist(EditorTestConflictSaveSlotPath(slotID));
}

} // namespace CorvaneCommon::Cloud
