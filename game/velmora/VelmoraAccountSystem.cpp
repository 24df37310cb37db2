/*
 * Turns the subscription service's answers into authentication results for the cloud account.
 * Granted requests, player switches and lost access lead to ProcessLogin, which reads the current
 * profile, and CheckAuthentication then decides whether there is something to report. While
 * _callingAuthenticate is set, a second Authenticate is turned away and a successful login is
 * reported even for an unchanged player.
 */
#include "game/velmora/VelmoraAccountSystem.h"

#include <utility>

#include "game/cloud/CloudService.h"
#include "game/core/D.h"
#include "game/velmora/VelmoraConfig.h"

namespace CorvaneCommon::Cloud::VelmoraGames {

using CorvaneCommon::VelmoraGames::VelmoraEventListener;

// The listener was handed this raw pointer in Initialise, so it has to drop it before the object
// is gone.
VelmoraAccountSystem::~VelmoraAccountSystem() { VelmoraEventListener::Forget(this); }

void VelmoraAccountSystem::Initialise() {
    auto* config = _cloudService.GetCloudConfig();
    // Null when there is no cloud configuration or its platform part has another type;
    // CheckAuthentication then reports the plain player id.
    _config = config ? dynamic_cast<VelmoraConfig*>(config->platformConfig.get()) : nullptr;
    VelmoraEventListener::Instance().AddEventReceiver(this);
    _cachedPlayerID.clear();
}

void VelmoraAccountSystem::Authenticate(AuthenticationResponseDelegate callback) {
    if (_callingAuthenticate) return;
    _callingAuthenticate = true;
    VelmoraEventListener::Instance().StartListening();
    _authenticationResponseCallback = std::move(callback);
    // The answer may outlive the account, so the callback holds a weak reference. This needs the
    // account to be owned by a shared_ptr.
    std::weak_ptr<VelmoraAccountSystem> self = weak_from_this();
    RequestPlayerAccess([self](const eng::AccessResult& result) {
        auto account = self.lock();
        if (!account) return;
        if (!result.error) return account->ProcessLogin();
        // A refused request ends here, answered, so that it neither stays
        // pending nor turns the next Authenticate away.
        D::Warn("Velmora player access failed:", result.error->code, result.error->message);
        // The callback is moved out and the flag cleared before reporting, so the callback may
        // itself call Authenticate again.
        auto callback = std::exchange(account->_authenticationResponseCallback, nullptr);
        account->_callingAuthenticate = false;
        account->CheckAuthentication(std::nullopt, callback);
    });
}

void VelmoraAccountSystem::RequestPlayerAccess(std::function<void(const eng::AccessResult&)> answered) {
    eng::ISubscriptionService* service = eng::SubscriptionService::Current();
    if (!service) {
        // A missing service is answered at once as an error, so Authenticate handles it like a
        // refusal.
        answered(eng::AccessResult{eng::SubscriptionError{-1, "no subscription service"}, {}});
        return;
    }
    service->RequestPlayerAccess([answered = std::move(answered)](eng::AccessResult result) { answered(result); });
}

void VelmoraAccountSystem::ProcessLogin() {
    eng::ISubscriptionService* service = eng::SubscriptionService::Current();
    const std::optional<eng::ProfileResult> result = service ? service->CurrentProfile() : std::nullopt;
    if (!result) return;
    if (!result->profile) {
        const int code = result->error ? result->error->code : 0;
        const std::string message = result->error ? result->error->message : std::string();
        D::Error("Error getting current profile. This should not happen.", code, message);
        return;
    }
    if (_callingAuthenticate) {
        auto callback = std::exchange(_authenticationResponseCallback, nullptr);
        CheckAuthentication(result->profile, callback);
        // Cleared only after CheckAuthentication, which reads the flag.
        _callingAuthenticate = false;
    } else {
        CheckAuthentication(result->profile, nullptr);
    }
}

void VelmoraAccountSystem::CheckAuthentication(const std::optional<eng::SubscriptionProfile>& profile,
                                               const AuthenticationResponseDelegate& callback) {
    _authenticated = false;
    if (!profile) {
        AuthenticationResponseData response;
        response.errorMessage = "Authentication failed";
        InternalAuthenticateFinished(callback, ResultCode::Failure, response);
        return;
    }
    _authenticated = true;
    // A repeated login of the cached player is reported only while an Authenticate is waiting for
    // its answer.
    if (!_cachedPlayerID.empty() && _cachedPlayerID == profile->playerId && !_callingAuthenticate) return;
    // The cache keeps the player id even when the legacy id is reported, so the comparison above
    // stays between ids of one kind.
    _cachedPlayerID = profile->playerId;
    std::string accountId = profile->playerId;
    if (_config && _config->useObsoleteGamerProfileId && !profile->legacyGamerProfileId.empty())
        accountId = profile->legacyGamerProfileId;
    InternalAuthenticateFinished(callback, ResultCode::Success, AuthenticationResponseData(accountId, 0, "", ""));
}

void VelmoraAccountSystem::OnPlayerAccessChanged(const eng::PlayerAccessEvent& event) {
    switch (event.kind) {
    case eng::PlayerAccessKind::AccessLost: {
        // Forgetting the player makes the next login count as new, even when the same player
        // returns.
        _cachedPlayerID.clear();
        _authenticated = false;
        std::weak_ptr<VelmoraAccountSystem> self = weak_from_this();
        RequestPlayerAccess([self](const eng::AccessResult&) {
            if (auto account = self.lock()) account->ProcessLogin();
        });
        break;
    }
    case eng::PlayerAccessKind::PlayerSwitched: ProcessLogin(); break;
    case eng::PlayerAccessKind::AccessGained: break;
    }
}

} // namespace CorvaneCommon::Cloud::VelmoraGames
