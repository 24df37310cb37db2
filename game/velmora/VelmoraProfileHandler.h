#pragma once
// The signed-in profile of the subscription edition, kept for the whole run.
// After every sign-in the cloud service reports (its account-changed event)
// the handler reads the profile, keeps the player id (stored as
// "VelmoraGamerID", the prefix of per-player settings) and tells its
// receivers, in this order: ProfileChanged (when the account changed),
// OnAuthenticated, StopAnalytics (when another player was current),
// StartAnalytics (when the player is new), ProfileLocaleChanged (always).
// It also reports whether the service's own UI is on screen and shows and
// hides the service's access button, after a delay in real time.
#include <string>
#include <vector>

#include "engine/platform/SubscriptionService.h"
#include "engine/routine/Routine.h"
#include "game/core/CallbackList.h"
#include "game/core/Service.h"
#include "game/services/VelmoraSession.h"
#include "game/velmora/VelmoraEventListener.h"

namespace eng { template <class T> class TypeBuilder; }

namespace CorvaneCommon::VelmoraGames {

class IVelmoraProfileChangeReceiver {
public:
    virtual ~IVelmoraProfileChangeReceiver() = default;
    virtual void ProfileChanged(const std::string& currentPlayerId, const std::string& previousPlayerId) = 0;
    virtual void StartAnalytics(const std::string& playerId) = 0;
    virtual void StopAnalytics() = 0;
    virtual void ProfileLocaleChanged(const std::string& languageCode) = 0;
};

class VelmoraProfileHandler : public Service<VelmoraProfileHandler>,
                              public IVelmoraEventReceiver,
                              public IVelmoraSession {
public:
    static void Reflect(eng::TypeBuilder<VelmoraProfileHandler>& t);
    static constexpr const char* VELMORA_PLAYER_ID_KEY = "VelmoraGamerID";

    bool IsAuthenticated() const override { return _isAuthenticated; }
    const std::string& CurrentPlayerId() const { return _currentPlayerId; }
    std::string CurrentProfileCountryCode() const;

    CallbackList<bool> OnVelmoraUIVisibleState;
    CallbackList<const std::string&> OnAuthenticated;

    void AddProfileChangeReceiver(IVelmoraProfileChangeReceiver* receiver);
    void RemoveProfileChangeReceiver(IVelmoraProfileChangeReceiver* receiver);

    void ShowVelmoraAccessButton(float delayInSeconds) override;
    void HideVelmoraAccessButton(float delayInSeconds) override;
    void SetVelmoraLocale(const std::string& languageCode);
    void ResetPreferredLanguage();
    static bool WasLoggedOut(const eng::PlayerAccessEvent& event) {
        return event.kind == eng::PlayerAccessKind::AccessLost;
    }

    void OnVelmoraUIVisible() override { OnVelmoraUIVisibleState.Invoke(true); }
    void OnVelmoraUIHidden() override { OnVelmoraUIVisibleState.Invoke(false); }
    void OnPlayerAccessChanged(const eng::PlayerAccessEvent& event) override;

    // The cloud service's account-changed event: previous id (empty when the account is the same), current id.
    void InternalAccountChanged(const std::string& previousAccountId, const std::string& currAccountId);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ProceedAfterAuthentication();
    eng::Routine ShowHideVelmoraAccessButton(bool show, float delay);
    template <class F> void ForEachReceiver(F&& f);

    bool _isAuthenticated = false;
    std::vector<IVelmoraProfileChangeReceiver*> _profileChangeReceivers;
    std::string _currentPlayerId;
    std::optional<eng::SubscriptionProfile> _currentProfile;
    bool _subscribedToCloud = false;
    bool _duplicate = false;
};

} // namespace CorvaneCommon::VelmoraGames
