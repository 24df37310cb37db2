#include "engine/platform/LocalBlobStore.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

BlobResult Fail(int code, std::string message) {
    BlobResult result;
    result.error = BlobError{code, std::move(message)};
    return result;
}

std::optional<BlobBytes> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return BlobBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes beside the target and renames over it, so no reader sees half a file.
// The part file's name starts with '.', so no listing takes it for a blob.
bool WriteAll(const fs::path& path, const BlobBytes& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".part");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    fs::rename(temp, path, ec);
    return !ec;
}

long long ReadRevision(const fs::path& path) {
    std::ifstream in(path);
    long long revision = 0;
    if (in >> revision) return revision;
    return 0;
}

bool WriteRevision(const fs::path& path, long long revision) {
    const std::string text = std::to_string(revision);
    return WriteAll(path, BlobBytes(text.begin(), text.end()));
}

} // namespace

LocalBlobStore::LocalBlobStore(fs::path root, LocalBlobStoreLimits limits)
    : root_(std::move(root)), limits_(limits), worker_([this] { WorkerLoop(); }) {}

LocalBlobStore::~LocalBlobStore() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueCv_.notify_all();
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
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a blob store completion: ") + e.what());
        } catch (...) {
            Log::Error("Exception in a blob store completion: unknown exception");
        }
    }
}

void LocalBlobStore::Write(const std::string& player, const std::string& name, BlobBytes bytes,
                           BlobCompletion done) {
    Enqueue([this, player, name, bytes = std::move(bytes), done = std::move(done)] {
        BlobResult result;
        {
            std::lock_guard lock(storeMutex_);
            result = DoWrite(player, name, bytes, false);
        }
        if (done) done(std::move(result));
    });
}

void LocalBlobStore::Read(const std::string& player, const std::string& name, BlobCompletion done) {
    Enqueue([this, player, name, done = std::move(done)] {
        BlobResult result;
        {
            std::lock_guard lock(storeMutex_);
            result = DoRead(player, name);
        }
        if (done) done(std::move(result));
    });
}

void LocalBlobStore::Delete(const std::string& player, const std::string& name, BlobCompletion done) {
    Enqueue([this, player, name, done = std::move(done)] {
        BlobResult result;
        {
            std::lock_guard lock(storeMutex_);
            result = DoDelete(player, name);
        }
        if (done) done(std::move(result));
    });
}

void LocalBlobStore::List(const std::string& player, BlobCompletion done) {
    Enqueue([this, player, done = std::move(done)] {
        BlobResult result;
        {
            std::lock_guard lock(storeMutex_);
            result = DoList(player);
        }
        if (done) done(std::move(result));
    });
}

void LocalBlobStore::ResolveKeepLocal(const std::string& player, const std::string& name,
                                      BlobCompletion done) {
    Enqueue([this, player, name, done = std::move(done)] {
        BlobResult result;
        {
            std::lock_guard lock(storeMutex_);
            result = DoResolve(player, name);
        }
        if (done) done(std::move(result));
    });
}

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
    std::error_code ec;
    const bool exists = fs::exists(blob, ec);
    if (!exists && DoList(player).names.size() >= limits_.maxBlobs)
        return Fail(BlobErrorCode::LimitExceeded, "blob limit exceeded: " + name);

    const long long storeRevision = exists ? ReadRevision(revFile) : 0;
    const auto seen = seenRevision_.find(key);
    const bool changedElsewhere =
        exists && (seen == seenRevision_.end() || seen->second != storeRevision);
    if (changedElsewhere && !force) {
        BlobResult result;
        BlobConflict conflict;
        conflict.local = bytes;
        conflict.remote = ReadAll(blob);
        result.conflict = std::move(conflict);
        conflictedWrites_[key] = bytes;
        return result;
    }
    const long long next = storeRevision + 1;
    if (!WriteAll(blob, bytes) || !WriteRevision(revFile, next))
        return Fail(BlobErrorCode::Io, "cannot write blob " + name);
    seenRevision_[key] = next;
    conflictedWrites_.erase(key);
    return {};
}

BlobResult LocalBlobStore::DoRead(const std::string& player, const std::string& name) {
    if (!IsValidBlobName(player) || !IsValidBlobName(name))
        return Fail(BlobErrorCode::NameInvalid, "blob name invalid: " + name);
    const fs::path folder = root_ / player;
    auto bytes = ReadAll(folder / name);
    if (!bytes) return Fail(BlobErrorCode::NameNotFound, "blob name not found: " + name);
    seenRevision_[player + "/" + name] = ReadRevision(folder / ".rev" / name);
    BlobResult result;
    result.bytes = std::move(bytes);
    return result;
}

BlobResult LocalBlobStore::DoDelete(const std::string& player, const std::string& name) {
    if (!IsValidBlobName(player) || !IsValidBlobName(name))
        return Fail(BlobErrorCode::NameInvalid, "blob name invalid: " + name);
    const fs::path folder = root_ / player;
    std::error_code ec;
    if (!fs::remove(folder / name, ec))
        return Fail(BlobErrorCode::NameNotFound, "blob name not found: " + name);
    fs::remove(folder / ".rev" / name, ec);
    seenRevision_.erase(player + "/" + name);
    return {};
}

BlobResult LocalBlobStore::DoList(const std::string& player) {
    if (!IsValidBlobName(player)) return Fail(BlobErrorCode::NameInvalid, "player id invalid");
    BlobResult result;
    std::error_code ec;
    for (fs::directory_iterator it(root_ / player, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && IsValidBlobName(name))
            result.names.push_back(name);
    }
    std::sort(result.names.begin(), result.names.end());
    return result;
}

BlobResult LocalBlobStore::DoResolve(const std::string& player, const std::string& name) {
    if (!IsValidBlobName(player) || !IsValidBlobName(name))
        return Fail(BlobErrorCode::NameInvalid, "blob name invalid: " + name);
    const auto kept = conflictedWrites_.find(player + "/" + name);
    if (kept == conflictedWrites_.end()) {
        // Nothing of ours is waiting: this device's view becomes the store's.
        const fs::path folder = root_ / player;
        std::error_code ec;
        if (!fs::exists(folder / name, ec))
            return Fail(BlobErrorCode::NameNotFound, "blob name not found: " + name);
        seenRevision_[player + "/" + name] = ReadRevision(folder / ".rev" / name);
        return {};
    }
    const BlobBytes bytes = kept->second;
    return DoWrite(player, name, bytes, true);
}

} // namespace eng
