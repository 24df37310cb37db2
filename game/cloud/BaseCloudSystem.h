#pragma once
// The platform back end's base: commit, fetch, delete, resolve and the
// listing of every id, with at most one request per file id in flight.
#include <cstdint>
#include <functional>
#include <string>

#include "game/cloud/CloudRecords.h"
#include "game/core/CallbackList.h"

namespace CorvaneCommon::Cloud {

class CloudService;

using ConflictAction = CallbackList<const CloudResponseData&>;

class IBaseCloud {
public:
    virtual ~IBaseCloud() = default;
    virtual std::string Name() const = 0;
    // Raised when the cloud reports a conflict while committing.
    virtual ConflictAction& conflictAction() = 0;
    virtual void Commit(const CloudFileData& data, ResponseDelegate callback) = 0;
    virtual void Fetch(const CloudFileData& data, ResponseDelegate callback) = 0;
    virtual void Delete(const CloudFileData& data, ResponseDelegate callback) = 0;
    virtual void Resolve(const CloudFileData& data, ResponseDelegate callback) = 0;
    virtual void FetchAllIds(ResponseDelegate callback) = 0;
};

class BaseCloudSystem : public IBaseCloud, public virtual ISystem {
public:
    explicit BaseCloudSystem(CloudService& service) : _cloudService(service) {}

    std::string Name() const override { return "BaseCloudSystem"; }
    ConflictAction& conflictAction() override { return _conflictAction; }
    void Fetch(const CloudFileData& data, ResponseDelegate callback) override;
    void Delete(const CloudFileData& data, ResponseDelegate callback) override;
    void Commit(const CloudFileData& data, ResponseDelegate callback) override;
    void Resolve(const CloudFileData& data, ResponseDelegate callback) override;
    void FetchAllIds(ResponseDelegate callback) override;

    // <editor conflict folder>/<id>.<extension>, and whether it exists.
    std::string EditorTestConflictSaveSlotPath(const std::string& slotID) const;
    bool EditorContainsConflictSaveSlots(const std::string& slotID) const;

protected:
    using PlatformOperation = void (BaseCloudSystem::*)(const CloudFileData&, ResponseDelegate);

    virtual void PerformFetch(const CloudFileData& data, ResponseDelegate callback) = 0;
    virtual void PerformCommit(const CloudFileData& data, ResponseDelegate callback) = 0;
    virtual void PerformDelete(const CloudFileData& data, ResponseDelegate callback) = 0;
    virtual void PerformResolve(const CloudFileData& data, ResponseDelegate callback) = 0;
    virtual void PerformFetchAllIds(const CloudFileData& data, ResponseDelegate callback) = 0;
    // Refuses a second request for an id in flight with Failure at once;
    // otherwise records it and starts the platform operation with a
    // callback that drops this very request when it completes (after the
    // caller's callback for a fetch, before it for the rest).
    virtual void PerformOperation(const CloudFileData& data, PlatformOperation platformOperation,
                                  ResponseDelegate callback, bool dropAfterCallback);

    // The completions a back end calls on the main thread, once per request,
    // with the callback it was given. The request itself is dropped by the
    // callback PerformOperation made, so all of them only deliver.
    static void Deliver(const ResponseDelegate& callback, ResultCode code, const CloudResponseData& response) {
        if (callback) callback(code, response);
    }
    void OnInternalCommited(const ResponseDelegate& cb, ResultCode code, const CloudResponseData& r) { Deliver(cb, code, r); }
    void OnInternalDeleted(const ResponseDelegate& cb, ResultCode code, const CloudResponseData& r) { Deliver(cb, code, r); }
    void OnInternalResolved(const ResponseDelegate& cb, ResultCode code, const CloudResponseData& r) { Deliver(cb, code, r); }
    void OnInternalFetched(const ResponseDelegate& cb, ResultCode code, const CloudResponseData& r) { Deliver(cb, code, r); }
    void OnInternalFetchedAllIds(const ResponseDelegate& cb, ResultCode code, const CloudResponseData& r) {
        Deliver(cb, code, r);
    }
    void OnInternalConflicted(ResultCode code, const CloudResponseData& response);
    void RemoveRequest(const std::string& id);

    Requests* requests() const;

    CloudService& _cloudService;

private:
    ConflictAction _conflictAction;
};

} // namespace CorvaneCommon::Cloud
