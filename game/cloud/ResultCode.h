#pragma once
// The result of every cloud request, and the completion callback that carries it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CorvaneCommon::Cloud {

enum class ResultCode : std::int32_t {
    Success = 0,
    SuccessWithConflict = 1,
    Failure = 2,
    FailureItemNotInCloud = 3,
    FailureNoNetwork = 4,
    FailureItemNotInLocal = 5,
    FailureServerReturnNoBinary = 6,
    FailureNotEnoughCloudStorage = 7,
    FailureExceededUploadLimit = 8,
    FailureSlotIdNameInvalid = 9,
    FailureSlotSizeExceeded = 10,
};

struct ResultCodeUtils {
    // Codes below Failure are successes; taken as unsigned, so no negative code passes.
    static bool IsSuccess(ResultCode code) { return static_cast<std::uint32_t>(code) < 2u; }
};

// Completion of a sync request: its result and the file ids it concerned.
using SyncResponse = std::function<void(ResultCode, const std::vector<std::string>&)>;

} // namespace CorvaneCommon::Cloud
