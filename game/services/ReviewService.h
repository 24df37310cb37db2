#pragma once
// The store's in-app review service: request the review flow, then launch
// it with the information the request returned. Both finish later; the
// service decides itself whether a prompt shows. RecordingReviewService is
// the one this machine has: it answers at once and counts the calls.
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct ReviewInfo {
    std::string token;
};

class IReviewService {
public:
    virtual ~IReviewService() = default;
    // Calls back with the information, or nothing and an error code.
    virtual void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int error)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;

    // The current service (a recording one unless set).
    static IReviewService& Current();
    static void Set(std::shared_ptr<IReviewService> service);
};

class RecordingReviewService : public IReviewService {
public:
    // The error code the next requests answer with; 0 succeeds.
    int requestError = 0;

    void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, int)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;

    int requests() const { return _requests; }
    int launches() const { return _launches; }

private:
    int _requests = 0;
    int _launches = 0;
};
