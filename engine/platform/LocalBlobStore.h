#pragma once
// The blob store kept in a local folder: <root>/<player>/<name>. Several game
// data folders pointed at one root are several devices of one player.
//
// Each device remembers, per blob, the revision it last read or wrote; a write
// over a blob that another device has changed since answers with a conflict
// (this device's bytes and the store's) and leaves the store as it was, until
// ResolveKeepLocal writes this device's bytes over it. Revisions live in the
// player's ".rev" folder (blob names never start with '.'), so the rule holds
// across processes; each write replaces the blob by a rename, so a reader
// never sees half a blob.
//
// A blob this device has never read or written counts as changed elsewhere
// when it exists: the first write over it is a conflict.
//
// Completions run on the store's worker thread, in the order the requests
// were made (a write followed by a read of the same blob reads what was
// written); the destructor finishes every queued request.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/platform/BlobStore.h"

namespace eng {

struct LocalBlobStoreLimits {
    std::size_t maxBlobBytes = 4u << 20;
    std::size_t maxBlobs = 64;
};

class LocalBlobStore final : public IBlobStore {
public:
    explicit LocalBlobStore(std::filesystem::path root, LocalBlobStoreLimits limits = {});
    ~LocalBlobStore() override;
    LocalBlobStore(const LocalBlobStore&) = delete;
    LocalBlobStore& operator=(const LocalBlobStore&) = delete;

    void Write(const std::string& player, const std::string& name, BlobBytes bytes,
               BlobCompletion done) override;
    void Read(const std::string& player, const std::string& name, BlobCompletion done) override;
    void Delete(const std::string& player, const std::string& name, BlobCompletion done) override;
    void List(const std::string& player, BlobCompletion done) override;
    void ResolveKeepLocal(const std::string& player, const std::string& name,
                          BlobCompletion done) override;

private:
    void Enqueue(std::function<void()> job);
    // Queues one store operation: it runs under the store lock, its completion after it.
    void Run(std::function<BlobResult()> operation, BlobCompletion done);
    void WorkerLoop();

    BlobResult DoWrite(const std::string& player, const std::string& name, const BlobBytes& bytes,
                       bool force);
    BlobResult DoRead(const std::string& player, const std::string& name);
    BlobResult DoDelete(const std::string& player, const std::string& name);
    BlobResult DoList(const std::string& player);
    BlobResult DoResolve(const std::string& player, const std::string& name);

    std::filesystem::path root_;
    LocalBlobStoreLimits limits_;

    // One store operation at a time: the folder is the shared state.
    std::mutex storeMutex_;
    // Per blob ("player/name"): the revision this device last saw, and the
    // bytes of a write that met a conflict, kept for ResolveKeepLocal.
    std::map<std::string, long long> seenRevision_;
    std::map<std::string, BlobBytes> conflictedWrites_;

    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace eng
