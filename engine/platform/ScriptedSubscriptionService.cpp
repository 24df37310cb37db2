/*
 * Answers access requests and profile reads from the public fields a test sets. A request is
 * answered at once or kept in _held until ReleaseAccess; either way Answer fixes the result and
 * Defer delivers it at the next Update.
 */
#include "engine/platform/ScriptedSubscriptionService.h"

#include <utility>

namespace eng {

void ScriptedSubscriptionService::FailNextAccess(int code, std::string message) {
    _accessFailures.push_back({code, std::move(message)});
}

void ScriptedSubscriptionService::RequestPlayerAccess(std::function<void(AccessResult)> done) {
    ++_accessRequests;
    if (holdAccess) _held.push_back(std::move(done));
    else Answer(std::move(done));
}

void ScriptedSubscriptionService::Answer(std::function<void(AccessResult)> done) {
    AccessResult result;
    // A queued failure wins over the profile and is used up when the answer is made, not when the
    // request arrives. Held requests therefore see the failures and profile in force at release.
    if (!_accessFailures.empty()) {
        result.error = _accessFailures.front();
        _accessFailures.pop_front();
    } else if (profile) {
        result.playerId = profile->playerId;
    } else {
        result.error = profileError;
    }
    Defer([done = std::move(done), result] {
        if (done) done(result);
    });
}

void ScriptedSubscriptionService::ReleaseAccess() {
    auto held = std::exchange(_held, {});
    for (auto& done : held) Answer(std::move(done));
}

void ScriptedSubscriptionService::RaiseAccess(PlayerAccessKind kind, const std::string& previous,
                                              const std::string& current) {
    RaisePlayerAccessChanged({kind, previous, current});
}

std::optional<ProfileResult> ScriptedSubscriptionService::CurrentProfile() {
    // Checked first, so it hides both the profile and profileError.
    if (profileGivesNoResult) return std::nullopt;
    if (!profile) return ProfileResult{profileError, std::nullopt};
    return ProfileResult{std::nullopt, profile};
}

} // namespace eng
