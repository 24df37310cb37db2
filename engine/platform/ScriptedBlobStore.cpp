/*
 * Keeps blobs per player in memory and separates doing a request from answering it. A request
 * takes one fault, works out its result and changes the store at once, then hands the result to
 * Hold. The completion runs only when a release moves the held list to a new thread and waits for
 * it. One mutex guards the script, the blobs and the held list, and it is not held while
 * completions run.
 */
#include "engine/platform/ScriptedBlobStore.h"

#include <algorithm>
#include <thread>

namespace eng {

namespace {

BlobResult ErrorResult(int code) {
    BlobResult result;
    result.error = BlobError{code, "scripted error " + std::to_string(code)};
    return result;
}

} // namespace

void ScriptedBlobStore::Script(BlobFault fault) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(fault));
}

// Each request uses up one fault, even one that means nothing to it: NoBytes scripted for a Write
// is spent and the write goes through as usual.
BlobFault ScriptedBlobStore::NextFault() {
    std::lock_guard lock(mutex_);
    if (script_.empty()) return {};
    BlobFault fault = std::move(script_.front());
    script_.pop_front();
    return fault;
}

void ScriptedBlobStore::Hold(const BlobFault& fault, BlobResult result, BlobCompletion done) {
    // Only the answer is dropped. A Write scripted to hang has already stored its bytes by now.
    if (fault.kind == BlobFault::Kind::Hang || !done) return;
    const int runs = fault.kind == BlobFault::Kind::Duplicate ? 2 : 1;
    std::lock_guard lock(mutex_);
    // Each entry has its own copy of the result and the completion, so a duplicate answer equals
    // the first.
    for (int i = 0; i < runs; ++i) held_.push_back([result, done] { done(result); });
}

void ScriptedBlobStore::Write(const std::string& player, const std::string& name, BlobBytes bytes,
                              BlobCompletion done) {
    const BlobFault fault = NextFault();
    BlobResult result;
    // A scripted error wins over the name check, and the name check wins over a scripted conflict.
    // Only the last branch touches the store.
    if (fault.kind == BlobFault::Kind::Error) {
        result = ErrorResult(fault.code);
    } else if (!IsValidBlobName(name)) {
        result = ErrorResult(BlobErrorCode::NameInvalid);
    } else if (fault.kind == BlobFault::Kind::Conflict) {
        result.conflict = BlobConflict{bytes, fault.remote};
    } else {
        std::lock_guard lock(mutex_);
        players_[player][name] = std::move(bytes);
    }
    Hold(fault, std::move(result), std::move(done));
}

void ScriptedBlobStore::Read(const std::string& player, const std::string& name, BlobCompletion done) {
    const BlobFault fault = NextFault();
    BlobResult result;
    // Error, NoBytes and CorruptBytes answer without looking at the store, so the last two succeed
    // even for a name that was never written.
    if (fault.kind == BlobFault::Kind::Error) {
        result = ErrorResult(fault.code);
    } else if (fault.kind == BlobFault::Kind::NoBytes) {
    } else if (fault.kind == BlobFault::Kind::CorruptBytes) {
        result.bytes = fault.remote;
    } else {
        std::lock_guard lock(mutex_);
        // Indexing adds an empty entry for an unknown player. blobs() returns an empty map with or
        // without that entry.
        const auto& blobs = players_[player];
        const auto it = blobs.find(name);
        if (it == blobs.end())
            result = ErrorResult(BlobErrorCode::NameNotFound);
        else
            result.bytes = it->second;
        // The conflict is added to the result of the lookup, so a missing name answers with both
        // NameNotFound and a conflict.
        if (fault.kind == BlobFault::Kind::Conflict)
            result.conflict = BlobConflict{result.bytes, fault.remote};
    }
    Hold(fault, std::move(result), std::move(done));
}

void ScriptedBlobStore::Delete(const std::string& player, const std::string& name, BlobCompletion done) {
    const BlobFault fault = NextFault();
    BlobResult result;
    if (fault.kind == BlobFault::Kind::Error) {
        result = ErrorResult(fault.code);
    } else if (fault.kind == BlobFault::Kind::Conflict) {
        // A delete brings no bytes of its own, so the local side is nullopt. The blob stays in the
        // store.
        result.conflict = BlobConflict{std::nullopt, fault.remote};
    } else {
        std::lock_guard lock(mutex_);
        if (players_[player].erase(name) == 0) result = ErrorResult(BlobErrorCode::NameNotFound);
    }
    Hold(fault, std::move(result), std::move(done));
}

void ScriptedBlobStore::List(const std::string& player, BlobCompletion done) {
    const BlobFault fault = NextFault();
    BlobResult result;
    if (fault.kind == BlobFault::Kind::Error) {
        result = ErrorResult(fault.code);
    } else {
        std::lock_guard lock(mutex_);
        // Names come out in the map's sorted order, not in the order they were written.
        for (const auto& [name, bytes] : players_[player]) result.names.push_back(name);
    }
    Hold(fault, std::move(result), std::move(done));
}

void ScriptedBlobStore::ResolveKeepLocal(const std::string& player, const std::string& name,
                                         BlobCompletion done) {
    (void)player;
    (void)name;
    // The store is not touched. An Error fault changes the answer, while Duplicate and Hang still
    // take effect in Hold.
    const BlobFault fault = NextFault();
    Hold(fault, fault.kind == BlobFault::Kind::Error ? ErrorResult(fault.code) : BlobResult{},
         std::move(done));
}

std::size_t ScriptedBlobStore::held() const {
    std::lock_guard lock(mutex_);
    // A Duplicate fault counts as two.
    return held_.size();
}

void ScriptedBlobStore::Release(bool reversed) {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Emptying the list first lets a completion make new requests, which lock this mutex in
        // Hold. Their answers wait for the next release.
        batch.swap(held_);
    }
    if (reversed) std::reverse(batch.begin(), batch.end());
    // The thread borrows batch by reference, so it must be joined before this function returns. An
    // exception leaving a completion would end the program, as in any std::thread.
    std::thread runner([&batch] {
        for (auto& completion : batch) completion();
    });
    runner.join();
}

void ScriptedBlobStore::ReleaseAll() { Release(false); }
void ScriptedBlobStore::ReleaseAllReversed() { Release(true); }

std::map<std::string, BlobBytes> ScriptedBlobStore::blobs(const std::string& player) const {
    std::lock_guard lock(mutex_);
    const auto it = players_.find(player);
    return it == players_.end() ? std::map<std::string, BlobBytes>{} : it->second;
}

} // namespace eng
