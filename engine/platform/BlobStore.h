#pragma once
// The subscription service's per-player blob store, as the game uses it: each
// player has a namespace of named blobs (whole save files). Every operation is
// asynchronous and answers exactly once through its completion, which runs on
// one of the store's own threads, never on the caller's; callers hand results
// to the main thread themselves (MainThreadQueue or a queue of their own).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

using BlobBytes = std::vector<std::uint8_t>;

// Error codes the store answers with, besides any other negative code.
namespace BlobErrorCode {
inline constexpr int NameNotFound = -1001;
inline constexpr int LimitExceeded = -1002;
inline constexpr int SizeLimitExceeded = -1003;
inline constexpr int NameInvalid = -1004;
inline constexpr int Io = -1005;
} // namespace BlobErrorCode

struct BlobError {
    int code = 0;
    std::string message;
};

// Two versions of one blob that the store could not order: the one this device
// wrote and the one another device left in the store.
struct BlobConflict {
    std::optional<BlobBytes> local;
    std::optional<BlobBytes> remote;
};

struct BlobResult {
    std::optional<BlobError> error;
    std::optional<BlobBytes> bytes;        // read: the blob's bytes
    std::optional<BlobConflict> conflict;  // write, read, delete
    std::vector<std::string> names;        // list: the player's blob names

    // One line for logs ("error -1002 limit exceeded", "ok 12 bytes").
    std::string ToString() const;
};

using BlobCompletion = std::function<void(BlobResult)>;

class IBlobStore {
public:
    virtual ~IBlobStore() = default;
    virtual void Write(const std::string& player, const std::string& name, BlobBytes bytes,
                       BlobCompletion done) = 0;
    virtual void Read(const std::string& player, const std::string& name, BlobCompletion done) = 0;
    virtual void Delete(const std::string& player, const std::string& name, BlobCompletion done) = 0;
    virtual void List(const std::string& player, BlobCompletion done) = 0;
    // Settles a conflict on `name` in favour of this device's version.
    virtual void ResolveKeepLocal(const std::string& player, const std::string& name,
                                  BlobCompletion done) = 0;
};

// A name or player id is one plain path component: letters, digits, '_', '-'
// and '.', not starting with '.', at most 64 characters. Anything else could
// leave the player's folder, so the stores refuse it.
bool IsValidBlobName(const std::string& name);

} // namespace eng
