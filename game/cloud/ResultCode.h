#pragma once
// The result of every cloud request, and the completion callback that carries it.
#include <functional>
#include <string>
#include <vector>

namespace CorvaneCommon::Cloud {

enum class ResultCode : int {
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

// Codes below Failure are successes.
inline bool IsSuccess(ResultCode code) { return static_cast<int>(code) < static_cast<int>(ResultCode::Failure); }

// Completion of a cloud request: its result and the file ids it concerned.
using SyncResponse = std::function<void(ResultCode, const std::vector<std::string>&)>;

} // namespace CorvaneCommon::Cloud
