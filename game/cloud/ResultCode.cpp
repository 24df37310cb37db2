/*
 * Gives the engine's enum reflection a text name for each ResultCode.
 */
#include "game/cloud/ResultCode.h"

#include "engine/reflect/Enum.h"

using CorvaneCommon::Cloud::ResultCode;

// The pairs cover all eleven codes, each spelled exactly as its enumerator. The list does not
// follow the enum by itself, so a code that is added or renamed there needs the same change here.
ENG_REGISTER_ENUM(ResultCode, {{"Success", ResultCode::Success},
                               {"SuccessWithConflict", ResultCode::SuccessWithConflict},
                               {"Failure", ResultCode::Failure},
                               {"FailureItemNotInCloud", ResultCode::FailureItemNotInCloud},
                               {"FailureNoNetwork", ResultCode::FailureNoNetwork},
                               {"FailureItemNotInLocal", ResultCode::FailureItemNotInLocal},
                               {"FailureServerReturnNoBinary", ResultCode::FailureServerReturnNoBinary},
                               {"FailureNotEnoughCloudStorage", ResultCode::FailureNotEnoughCloudStorage},
                               {"FailureExceededUploadLimit", ResultCode::FailureExceededUploadLimit},
                               {"FailureSlotIdNameInvalid", ResultCode::FailureSlotIdNameInvalid},
                               {"FailureSlotSizeExceeded", ResultCode::FailureSlotSizeExceeded}});
