#pragma once
// The subscription edition's account: the account id is the player id of the
// service's current profile (or its legacy gamer profile id, when the
// configuration asks for it and the profile has one).
//
// Authenticate asks the service for player access and, once it is granted,
// reads the profile and reports. A request that the service refuses is
// answered with Failure and ends there, so a later Authenticate asks again.
// Lost access asks again; a player switch reads the profile anew and reports
// the new account (the account-changed event carries the previous one).
#include <memory>
#include <string>

#include "engine/platform/SubscriptionService.h"
#include "game/cloud/AccountSystem.h"
#include "game/velmora/VelmoraEventListener.h"

namespace CorvaneCommon::Cloud::VelmoraGames {

class VelmoraConfig;

class VelmoraAccountSystem : public AccountSystem,
                             public IInitialiseSystem,
                             public CorvaneCommon::VelmoraGames::IVelmoraEventReceiver,
                             public std::enable_shared_from_this<VelmoraAccountSystem> {
public:
    using AccountSystem::AccountSystem;
    ~VelmoraAccountSystem() override;

    bool IsAuthenticated() const override { return _authenticated; }
    void Authenticate(AuthenticationResponseDelegate callback) override;
    void RecheckAccountId() override {}
    void Initialise() override;

    void OnVelmoraUIVisible() override {}
    void OnVelmoraUIHidden() override {}
    void OnPlayerAccessChanged(const eng::PlayerAccessEvent& event) override;
    static bool WasLoggedOut(const eng::PlayerAccessEvent& event) {
        return event.kind == eng::PlayerAccessKind::AccessLost;
    }

    bool requestPending() const { return _callingAuthenticate; }

    void ProcessLogin();
    void CheckAuthentication(const std::optional<eng::SubscriptionProfile>& profile,
                             const AuthenticationResponseDelegate& callback);

private:
    // Asks for player access; `granted` runs on the main thread with the answer.
    void RequestPlayerAccess(std::function<void(const eng::AccessResult&)> answered);

    bool _authenticated = false;
    AuthenticationResponseDelegate _authenticationResponseCallback;
    VelmoraConfig* _config = nullptr;
    bool _callingAuthenticate = false;
    std::string _cachedPlayerID;
};

} // namespace CorvaneCommon::Cloud::VelmoraGames
