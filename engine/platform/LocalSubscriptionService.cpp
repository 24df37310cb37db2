/*
 * Plays the subscription service from a profile held in memory: access requests succeed with its
 * player id through a deferred callback, switching players swaps the profile and raises an event,
 * and telemetry becomes one JSON line per record in the recording file.
 */
#include "engine/platform/LocalSubscriptionService.h"

#include <utility>

#include <nlohmann/json.hpp>


namespace eng {

namespace {
const char* KindName(TelemetryKind kind) {
    switch (kind) {
    case TelemetryKind::NewGameStart: return "newGameStart";
    case TelemetryKind::FirstTimeExperienceStart: return "firstTimeExperienceStart";
    case TelemetryKind::FirstTimeExperienceStepComplete: return "firstTimeExperienceStepComplete";
    case TelemetryKind::FirstTimeExperienceComplete: return "firstTimeExperienceComplete";
    case TelemetryKind::GameComplete: return "gameComplete";
    case TelemetryKind::ProgressCheckpointComplete: return "progressCheckpointComplete";
    }
    // Reached for a value outside the listed kinds.
    return "unknown";
}
} // namespace

// The language is read from _profile because the parameter is moved from by then; this needs
// _profile to be declared before _defaultLanguage.
LocalSubscriptionService::LocalSubscriptionService(SubscriptionProfile profile, std::filesystem::path telemetryFile)
    : _profile(std::move(profile)), _defaultLanguage(_profile.preferredLanguage), _telemetry(std::move(telemetryFile)) {}

void LocalSubscriptionService::RequestPlayerAccess(std::function<void(AccessResult)> done) {
    // Copied now, so a switch before the deferred call does not change the answer.
    const std::string player = _profile.playerId;
    Defer([done = std::move(done), player] {
        if (done) done(AccessResult{std::nullopt, player});
    });
}

std::optional<ProfileResult> LocalSubscriptionService::CurrentProfile() { return ProfileResult{std::nullopt, _profile}; }

void LocalSubscriptionService::SwitchPlayer(SubscriptionProfile profile) {
    // Built before the profile is replaced, while the old player id is still there; raised
    // afterwards, so listeners find the new profile in place.
    PlayerAccessEvent event{PlayerAccessKind::PlayerSwitched, _profile.playerId, profile.playerId};
    _profile = std::move(profile);
    RaisePlayerAccessChanged(event);
}

std::string LocalSubscriptionService::TelemetryLine(const TelemetryRecord& record) {
    // The ordered type keeps insertion order, which puts "event" first.
    nlohmann::ordered_json j;
    j["event"] = KindName(record.kind);
    if (record.kind == TelemetryKind::FirstTimeExperienceStepComplete ||
        record.kind == TelemetryKind::ProgressCheckpointComplete) {
        j["number"] = record.number;
        j["name"] = record.name;
        j["type"] = record.type;
        j["description"] = record.description;
    }
    // Without an indent the dump is a single line, and line breaks inside strings are escaped, as
    // a file of one object a line needs.
    return j.dump();
}

void LocalSubscriptionService::LogTelemetry(const TelemetryRecord& record) { _telemetry.Append(TelemetryLine(record)); }

} // namespace eng
