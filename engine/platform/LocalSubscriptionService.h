#pragma once
// The subscription service of a machine without one: one signed-in player
// whose profile is given when it is made. Access requests succeed; telemetry
// is written, one JSON object a line, to a file a developer can read (none
// when no file is given); the access button is only remembered.
// SwitchPlayer raises the player-switched event, as the service does when
// another player takes the device.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/JsonLinesFile.h"
#include "engine/platform/SubscriptionService.h"

namespace eng {

class LocalSubscriptionService final : public ISubscriptionService {
public:
    LocalSubscriptionService(SubscriptionProfile profile, std::filesystem::path telemetryFile = {});

    void RequestPlayerAccess(std::function<void(AccessResult)> done) override;
    std::optional<ProfileResult> CurrentProfile() override;
    void SetPreferredLanguage(const std::string& languageCode) override { _profile.preferredLanguage = languageCode; }
    void ResetPreferredLanguage() override { _profile.preferredLanguage = _defaultLanguage; }
    void ShowAccessButton() override { _accessButtonShown = true; }
    void HideAccessButton() override { _accessButtonShown = false; }
    bool TelemetrySupported() const override { return true; }
    void LogTelemetry(const TelemetryRecord& record) override;
    bool ShouldEnablePlayerAttribution() const override { return true; }

    void SwitchPlayer(SubscriptionProfile profile);
    bool accessButtonShown() const { return _accessButtonShown; }

    // One telemetry record as its JSON line.
    static std::string TelemetryLine(const TelemetryRecord& record);

private:
    SubscriptionProfile _profile;
    std::string _defaultLanguage;
    JsonLinesFile _telemetry;
    bool _accessButtonShown = false;
};

} // namespace eng
