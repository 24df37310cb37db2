/*
 * Keeps the current review service in one slot and fills it on demand with a recording service,
 * which calls back before its methods return. After a reset or Set(nullptr), the next Current()
 * starts a fresh one with its counts at zero.
 */
#include "game/services/ReviewService.h"

#include "engine/core/Reset.h"

namespace {
std::shared_ptr<IReviewService> s_current;
const eng::ResetRegistration s_reset(100, [] { s_current.reset(); });
} // namespace

IReviewService& IReviewService::Current() {
    if (!s_current) s_current = std::make_shared<RecordingReviewService>();
    return *s_current;
}

void IReviewService::Set(std::shared_ptr<IReviewService> service) { s_current = std::move(service); }

void RecordingReviewService::RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int)> done) {
    // Failed requests count too: if the first one fails, the next success carries the token
    // "review-2".
    ++_requests;
    if (requestError != 0) done(std::nullopt, requestError);
    else done(ReviewInfo{"review-" + std::to_string(_requests)}, 0);
}

void RecordingReviewService::LaunchReviewFlow(const ReviewInfo&, std::function<void()> done) {
    ++_launches;
    done();
}
