/*
 * Turns each request into a job for one worker thread, which takes jobs in order, runs the file
 * operation under the store lock and then calls the completion. Conflicts are found by comparing
 * the revision number stored beside a blob with the one this object last saw. What was seen, and
 * the bytes of refused writes, live in memory, so a new store object starts with nothing seen and
 * meets a conflict on its first write over an existing blob it has not read.
 */
#include "engine/platform/LocalBlobStore.h"

#include <charconv>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/Files.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

BlobResult Fail(int code, std::string message) {
    BlobResult result;
    result.error = BlobError{code, std::move(message)};
    return result;
}

// A revision file holds one decimal number; a missing or unreadable one is 0.
long long ReadRevision(const fs::path& path) {
    if (!Files::Exists(path)) return 0;
    const auto text = Files::ReadAll(path);
    long long revision = 0;
    // Parsing stops at the first character that is not part of the number, so "12" followed by a
    // newline still reads as 12; empty text gives 0.
    if (!text || std::from_chars(text->data(), text->data() + text->size(), revision).ec != std::errc()) return 0;
    return revision;
}

} // namespace

// The thread starts in the initialiser list and uses the queue at once, which works because
// worker_ is declared last and the other members are built before it.
LocalBlobStore::LocalBlobStore(fs::path root, LocalBlobStoreLimits limits)
    : root_(std::move(root)), limits_(limits), worker_([this] { WorkerLoop(); }) {}

LocalBlobStore::~LocalBlobStore() {
    {
        std::lock_guard lock(queueMutex_);
        // Set under the queue lock, so the worker cannot miss it between testing its wait
        // condition and going to sleep.
        stopping_ = true;
    }
    queueCv_.notify_all();
    // Waits for the queue to drain, completions included, before the members the jobs use are
    // destroyed.
    worker_.join();
}

void LocalBlobStore::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(queueMutex_);
        jobs_.push_back(std::move(job));
    }
    queueCv_.notify_one();
}

void LocalBlobStore::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(queueMutex_);
            queueCv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping alone does not end the loop: while jobs remain they are taken one by one,
            // and the thread leaves when the queue is empty.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // An exception leaving a thread's function would end the process; caught here, it costs
        // one job and the loop goes on.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a blob store completion: ") + e.what());
        } catch (...) {
            Log::Error("Exception in a blob store completion: unknown exception");
        }
    }
}

void LocalBlobStore::Run(std::function<BlobResult()> operation, BlobCompletion done) {
    Enqueue([this, operation = std::move(operation), done = std::move(done)] {
        BlobResult result;
        {
            std::lock_guard lock(storeMutex_);
            result = operation();
        }
        // Called without the store lock, on the worker itself: a completion may queue further
        // requests, but waiting in it for one of them would block the thread that has to run it.
        if (done) done(std::move(result));
    });
}

void LocalBlobStore::Write(const std::string& player, const std::string& name, BlobBytes bytes,
                           BlobCompletion done) {
    // Player and name are captured by copy, since the caller's references may be gone when the job
    // runs.
    Run([this, player, name, bytes = std::move(bytes)] { return DoWrite(player, name, bytes, false); },
        std::move(done));
}

void LocalBlobStore::Read(const std::string& player, const std::string& name, BlobCompletion done) {
    Run([this, player, name] { return DoRead(player, name); }, std::move(done));
}

void LocalBlobStore::Delete(const std::string& player, const std::string& name, BlobCompletion done) {
    Run([this, player, name] { return DoDelete(player, name); }, std::move(done));
}

void LocalBlobStore::List(const std::string& player, BlobCompletion done) {
    Run([this, player] { return DoList(player); }, std::move(done));
}

void LocalBlobStore::ResolveKeepLocal(const std::string& player, const std::string& name,
                                      BlobCompletion done) {
    Run([this, player, name] { return DoResolve(player, name); }, std::move(done));
}

// Checks names, size and count, then the revision, and touches the files last, so a refused write
// leaves the store unchanged. With force the revision check is skipped, but the limits still hold.
BlobResult LocalBlobStore::DoWrite(const std::string& player, const std::string& name,
                                   const BlobBytes& bytes, bool force) {
    if (!IsValidBlobName(player) || !IsValidBlobName(name))
        return Fail(BlobErrorCode::NameInvalid, "blob name invalid: " + name);
    if (bytes.size() > limits_.maxBlobBytes)
        return Fail(BlobErrorCode::SizeLimitExceeded, "blob size limit exceeded: " + name);
    const fs::path folder = root_ / player;
    const fs::path blob = folder / name;
    const fs::path revFile = folder / ".rev" / name;
    const std::string key = player + "/" + name;
    const bool exists = Files::Exists(blob);
    // The count matters for new names alone: with 64 blobs at the default limit, an existing one
    // can still be overwritten. DoList is called directly because this already runs on the worker
    // under the store lock.
    if (!exists && DoList(player).names.size() >= limits_.maxBlobs)
        return Fail(BlobErrorCode::LimitExceeded, "blob limit exceeded: " + name);

    const long long storeRevision = exists ? ReadRevision(revFile) : 0;
    const auto seen = seenRevision_.find(key);
    // Example: this device wrote revision 1, another read it and wrote 2. Seen 1 differs from
    // stored 2, so the write conflicts; resolving it writes 3, and the other device's 2 is then
    // out of date.
    const bool changedElsewhere =
        exists && (seen == seenRevision_.end() || seen->second != storeRevision);
    if (changedElsewhere && !force) {
        BlobResult result;
        BlobConflict conflict;
        conflict.local = bytes;
        conflict.remote = Files::ReadBytes(blob);
        result.conflict = std::move(conflict);
        // A second conflicting write replaces the first, so resolving writes the newest bytes.
        conflictedWrites_[key] = bytes;
        return result;
    }
    const long long next = storeRevision + 1;
    if (!Files::WriteBytes(blob, bytes) || !Files::WriteAll(revFile, std::to_string(next)))
        return Fail(BlobErrorCode::Io, "cannot write blob " + name);
    // Moves on after both files are written; a new blob starts at revision 1.
    seenRevision_[key] = next;
    conflictedWrites_.erase(key);
    return {};
}

BlobResult LocalBlobStore::DoRead(const std::string& player, const std::string& name) {
    if (!IsValidBlobName(player) || !IsValidBlobName(name))
        return Fail(BlobErrorCode::NameInvalid, "blob name invalid: " + name);
    const fs::path folder = root_ / player;
    if (!Files::Exists(folder / name)) return Fail(BlobErrorCode::NameNotFound, "blob name not found: " + name);
    auto bytes = Files::ReadBytes(folder / name);
    if (!bytes) return Fail(BlobErrorCode::Io, "cannot read blob " + name);
    // Having read the store's version, this device may write over it without a conflict until the
    // revision changes again.
    seenRevision_[player + "/" + name] = ReadRevision(folder / ".rev" / name);
    BlobResult result;
    result.bytes = std::move(bytes);
    return result;
}

// Makes no revision check: the blob goes whichever device wrote it last.
BlobResult LocalBlobStore::DoDelete(const std::string& player, const std::string& name) {
    if (!IsValidBlobName(player) || !IsValidBlobName(name))
        return Fail(BlobErrorCode::NameInvalid, "blob name invalid: " + name);
    const fs::path folder = root_ / player;
    if (!Files::Delete(folder / name))
        return Fail(BlobErrorCode::NameNotFound, "blob name not found: " + name);
    Files::Delete(folder / ".rev" / name);
    // If another device creates the name again, this one counts it as unseen, and its next write
    // conflicts.
    seenRevision_.erase(player + "/" + name);
    return {};
}

// Also supplies the count for DoWrite's limit, so listing and limit agree on what is a blob.
BlobResult LocalBlobStore::DoList(const std::string& player) {
    if (!IsValidBlobName(player)) return Fail(BlobErrorCode::NameInvalid, "player id invalid");
    BlobResult result;
    // Sorted by name; temporary files and the revision folder are not blobs.
    for (const fs::path& file : Files::ListFiles(root_ / player))
        if (IsValidBlobName(file.filename().string())) result.names.push_back(file.filename().string());
    return result;
}

BlobResult LocalBlobStore::DoResolve(const std::string& player, const std::string& name) {
    if (!IsValidBlobName(player) || !IsValidBlobName(name))
        return Fail(BlobErrorCode::NameInvalid, "blob name invalid: " + name);
    const auto kept = conflictedWrites_.find(player + "/" + name);
    if (kept == conflictedWrites_.end()) {
        // Nothing of ours is waiting: this device's view becomes the store's.
        const fs::path folder = root_ / player;
        if (!Files::Exists(folder / name))
            return Fail(BlobErrorCode::NameNotFound, "blob name not found: " + name);
        seenRevision_[player + "/" + name] = ReadRevision(folder / ".rev" / name);
        return {};
    }
    // Copied because a successful DoWrite erases this map entry; after a failed one the entry
    // stays, and resolving can be tried again.
    const BlobBytes bytes = kept->second;
    return DoWrite(player, name, bytes, true);
}

} // namespace eng
