#pragma once
// A blob store for tests, in memory, whose answers a test scripts: each
// request takes the next fault from the script (none when the script is
// empty) and its completion waits until the test releases it, then runs on a
// thread of its own, so code under test sees completions off its thread, late,
// out of order, twice or never, exactly when the test says.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/BlobStore.h"

namespace eng {

struct BlobFault {
    enum class Kind {
        None,
        Error,         // answers `code` with a message, store unchanged
        Conflict,      // answers with a conflict: the request's bytes and `remote`
        NoBytes,       // a read succeeds without bytes
        CorruptBytes,  // a read succeeds with `remote` in place of the blob
        Duplicate,     // the completion runs twice
        Hang,          // the completion never runs
    };
    Kind kind = Kind::None;
    int code = 0;
    BlobBytes remote;
};

class ScriptedBlobStore final : public IBlobStore {
public:
    // Faults for the next requests, in request order.
    void Script(BlobFault fault);

    void Write(const std::string& player, const std::string& name, BlobBytes bytes,
               BlobCompletion done) override;
    void Read(const std::string& player, const std::string& name, BlobCompletion done) override;
    void Delete(const std::string& player, const std::string& name, BlobCompletion done) override;
    void List(const std::string& player, BlobCompletion done) override;
    void ResolveKeepLocal(const std::string& player, const std::string& name,
                          BlobCompletion done) override;

    // Completions waiting for release (hung ones are not counted).
    std::size_t held() const;
    // Runs the held completions on one other thread, oldest first (or newest
    // first), and returns when they have run.
    void ReleaseAll();
    void ReleaseAllReversed();

    // The store's contents, for checks.
    std::map<std::string, BlobBytes> blobs(const std::string& player) const;

private:
    BlobFault NextFault();
    void Hold(const BlobFault& fault, BlobResult result, BlobCompletion done);
    void Release(bool reversed);

    mutable std::mutex mutex_;
    std::deque<BlobFault> script_;
    std::map<std::string, std::map<std::string, BlobBytes>> players_;
    std::vector<std::function<void()>> held_;
};

} // namespace eng
