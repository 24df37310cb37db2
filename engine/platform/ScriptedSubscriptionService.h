#pragma once
// A subscription service for tests whose answers the test sets: the profile
// (or a failed read, or no result at all), access requests that fail with a
// code or are held until released, the access events and the service's UI
// shown or hidden, whether telemetry is supported. Every button request,
// language request and telemetry record is kept, in order.
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/SubscriptionService.h"

namespace eng {

class ScriptedSubscriptionService final : public ISubscriptionService {
public:
    // The current profile; absent: the read fails with `profileError`.
    std::optional<SubscriptionProfile> profile;
    SubscriptionError profileError{-1, "no profile"};
    // When set, a profile read gives no result at all.
    bool profileGivesNoResult = false;
    bool telemetrySupported = true;
    bool enablePlayerAttribution = true;
    // When set, access requests wait for ReleaseAccess instead of answering at the next update.
    bool holdAccess = false;

    // The next access requests fail with these codes, in request order.
    void FailNextAccess(int code, std::string message = "access refused");
    // Answers the held access requests at the next update.
    void ReleaseAccess();
    std::size_t accessRequests() const { return _accessRequests; }

    // The service's events, raised at the next update.
    void RaiseAccess(PlayerAccessKind kind, const std::string& previous, const std::string& current);
    void ShowUi() { RaiseUiVisible(); }
    void HideUi() { RaiseUiHidden(); }

    void RequestPlayerAccess(std::function<void(AccessResult)> done) override;
    std::optional<ProfileResult> CurrentProfile() override;
    void SetPreferredLanguage(const std::string& languageCode) override { languageRequests.push_back(languageCode); }
    void ResetPreferredLanguage() override { languageRequests.push_back(""); }
    void ShowAccessButton() override { buttonRequests.push_back(true); }
    void HideAccessButton() override { buttonRequests.push_back(false); }
    bool TelemetrySupported() const override { return telemetrySupported; }
    void LogTelemetry(const TelemetryRecord& record) override { telemetry.push_back(record); }
    bool ShouldEnablePlayerAttribution() const override { return enablePlayerAttribution; }

    std::vector<bool> buttonRequests;  // true: show
    std::vector<std::string> languageRequests;  // empty: reset
    std::vector<TelemetryRecord> telemetry;

private:
    void Answer(std::function<void(AccessResult)> done);
    std::deque<SubscriptionError> _accessFailures;
    std::vector<std::function<void(AccessResult)>> _held;
    std::size_t _accessRequests = 0;
};

} // namespace eng
