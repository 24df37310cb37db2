#pragma once
// The subscription service's back end: every save file is a player blob in
// the service's per-player blob store, named after its slot id. The store
// answers on its own threads; each answer writes any downloaded or conflicting
// bytes into the cache folder the request was made for and then queues a
// record, and Execute hands the records to the callers on the main thread.
//
// A request remembers the player, the absolute cache folder and the reset
// epoch it was made in, so an answer that arrives after a player switch is
// dropped with its cache file instead of landing in the new player's folder.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/BlobStore.h"
#include "game/cloud/BaseCloudSystem.h"
#include "game/cloud/CloudConfig.h"

namespace CorvaneCommon::Cloud::VelmoraGames {

class VelmoraSystem : public BaseCloudSystem, public IInitialiseSystem, public IExecuteSystem {
public:
    static constexpr const char* VELMORA_CHANGE_TAG = "VelmoraChangeTag";
    // The code the back end answers with for a local file it cannot read.
    static constexpr std::int32_t DISK_ACCESS_ERROR = -5;

    VelmoraSystem(CloudService& service, std::shared_ptr<eng::IBlobStore> store);

    std::string Name() const override { return "Velmora"; }
    void Initialise() override;
    // Drops every record in flight (and its cache file): the player changes.
    void Reset() override;
    void Execute() override;

    // Answers queued for the next drain (for checks: the back end is idle
    // when none is queued and none is still with the store).
    std::size_t QueuedRecords() const;

    // Only slot ids (SaveSlot<1-2 digits>_<digit>) become file names.
    static bool IsSlotIdName(const std::string& name);

    using InternalOperation = void (VelmoraSystem::*)(const ResponseDelegate&, ResultCode, const CloudResponseData&);

    struct EventToDispatchMainThread {
        InternalOperation internalOperation = nullptr;  // absent on conflict records
        bool conflict = false;                          // hands the response to OnInternalConflicted
        ResponseDelegate callback;
        ResultCode resultCode = ResultCode::Failure;
        CloudResponseData responseData;
        std::uint64_t epoch = 0;
        std::string cacheFile;  // written for this record; removed when it is dropped
    };

protected:
    void PerformFetch(const CloudFileData& data, ResponseDelegate callback) override;
    void PerformCommit(const CloudFileData& data, ResponseDelegate callback) override;
    void PerformDelete(const CloudFileData& data, ResponseDelegate callback) override;
    void PerformResolve(const CloudFileData& data, ResponseDelegate callback) override;
    void PerformFetchAllIds(const CloudFileData& data, ResponseDelegate callback) override;

private:
    // The hand-off between the store's threads and the main thread; shared so
    // an answer that outlives the back end finds a queue to drop itself into.
    struct Queue {
        std::mutex mutex;
        std::deque<EventToDispatchMainThread> records;
        std::uint64_t epoch = 0;
        void Push(EventToDispatchMainThread record);
    };
    // What a request carries to the store's threads instead of the live folders.
    struct Request {
        std::shared_ptr<Queue> queue;
        std::string player;
        std::string cacheFolder;
        std::uint64_t epoch = 0;
    };
    Request MakeRequest() const;

    // Writes the conflict's remote bytes (or local ones) to the cache and
    // queues the conflict record after the operation's own.
    static void AddConflictToEventQueue(const Request& request, const std::string& slotId,
                                        const eng::BlobConflict& conflict, const ResponseDelegate& callback,
                                        int errorCode);
    static bool WriteCacheFile(const Request& request, const std::string& id, const eng::BlobBytes& bytes,
                               std::string& fullPath);
    static CloudResponseData ResponseFor(const std::string& id, const eng::BlobResult& result);
    // The record of an answer that failed on an error and succeeded otherwise.
    static EventToDispatchMainThread Answer(const Request& request, InternalOperation operation,
                                            const ResponseDelegate& callback, const std::string& id,
                                            const eng::BlobResult& result);

    std::shared_ptr<eng::IBlobStore> _store;
    std::shared_ptr<Queue> _eventQueue;
};

} // namespace CorvaneCommon::Cloud::VelmoraGames
