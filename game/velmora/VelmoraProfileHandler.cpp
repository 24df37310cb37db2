/*
 * Keeps the current profile and player id in step with the cloud account. An account change leads
 * to a fresh read of the profile from the subscription service, then to the stored id, and last to
 * the receivers. A loss of access arrives separately through the event listener and clears only
 * the signed-in flag. Awake settles which handler persists, and the later life-cycle methods
 * depend on that choice.
 */
#include "game/velmora/VelmoraProfileHandler.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scene/Reflect.h"
#include "engine/store/SettingsStore.h"
#include "game/cloud/CloudService.h"
#include "game/velmora/VelmoraConfig.h"

namespace CorvaneCommon::VelmoraGames {

using CorvaneCommon::Cloud::CloudService;

void VelmoraProfileHandler::Reflect(eng::TypeBuilder<VelmoraProfileHandler>& t) { t.Base<eng::Behaviour>(); }

void VelmoraProfileHandler::Awake() {
    // The sign-in scene opened again brings a second handler; the one that persists keeps the session.
    if (IsValid() && _instance.get() != this) {
        // Start and OnDestroy test this flag, so the second handler never subscribes and never
        // runs the unregistering steps.
        _duplicate = true;
        eng::Destroy(gameObject());
        return;
    }
    Service<VelmoraProfileHandler>::Awake();
    eng::DontDestroyOnLoad(gameObject());
    VelmoraSession::Register(this, this);
}

void VelmoraProfileHandler::Start() {
    if (_duplicate) return;
    VelmoraEventListener::Instance().AddEventReceiver(this);
    if (CloudService::IsValid()) {
        CloudService::Instance()->OnAccountChanged().Add(
            this, [this](const std::string& previous, const std::string& current) { InternalAccountChanged(previous, current); });
        // OnDestroy removes the callback only if it was added here, as the cloud service may have
        // been absent at this point.
        _subscribedToCloud = true;
    }
}

void VelmoraProfileHandler::OnDestroy() {
    if (_duplicate) return;
    VelmoraEventListener::Forget(this);
    if (_subscribedToCloud && CloudService::IsValid()) CloudService::Instance()->OnAccountChanged().Remove(this);
    VelmoraSession::Unregister(this);
    Service<VelmoraProfileHandler>::OnDestroy();
}

// Returns the profile's preferred language, the same value ProfileLocaleChanged passes on, or an
// empty string when no profile is held.
std::string VelmoraProfileHandler::CurrentProfileCountryCode() const {
    return _currentProfile ? _currentProfile->preferredLanguage : std::string();
}

void VelmoraProfileHandler::AddProfileChangeReceiver(IVelmoraProfileChangeReceiver* receiver) {
    if (std::find(_profileChangeReceivers.begin(), _profileChangeReceivers.end(), receiver) == _profileChangeReceivers.end())
        _profileChangeReceivers.push_back(receiver);
}

void VelmoraProfileHandler::RemoveProfileChangeReceiver(IVelmoraProfileChangeReceiver* receiver) {
    std::erase(_profileChangeReceivers, receiver);
}

template <class F>
void VelmoraProfileHandler::ForEachReceiver(F&& f) {
    // By position, reading the length anew: a receiver may register or leave meanwhile.
    for (std::size_t i = 0; i < _profileChangeReceivers.size(); ++i)
        if (IVelmoraProfileChangeReceiver* receiver = _profileChangeReceivers[i]) f(*receiver);
}

// ProfileChanged goes out before the profile is read again, so a receiver that asks for
// CurrentPlayerId during the call still gets the earlier id.
void VelmoraProfileHandler::InternalAccountChanged(const std::string& previousAccountId, const std::string& currAccountId) {
    if (!previousAccountId.empty())
        ForEachReceiver([&](IVelmoraProfileChangeReceiver& r) { r.ProfileChanged(currAccountId, previousAccountId); });
    ProceedAfterAuthentication();
}

void VelmoraProfileHandler::ProceedAfterAuthentication() {
    eng::ISubscriptionService* service = eng::SubscriptionService::Current();
    const std::optional<eng::ProfileResult> result = service ? service->CurrentProfile() : std::nullopt;
    // Cleared first, so that each early return below leaves the player signed out. An error keeps
    // the last profile, while an answer without a profile drops it. The player id survives both,
    // so the next sign-in can be compared with it.
    _isAuthenticated = false;
    if (!result || result->error) return;
    if (!result->profile) {
        _currentProfile.reset();
        return;
    }
    _currentProfile = result->profile;
    _isAuthenticated = true;
    std::string newId = _currentProfile->playerId;
    if (CloudService::IsValid()) {
        auto* config = CloudService::Instance()->GetCloudConfig();
        auto* velmora = config ? dynamic_cast<Cloud::VelmoraGames::VelmoraConfig*>(config->platformConfig.get()) : nullptr;
        // Like the account, the legacy id only when there is one: an empty id
        // would make every per-player key "_<key>", shared by all players.
        if (velmora && velmora->useObsoleteGamerProfileId && !_currentProfile->legacyGamerProfileId.empty())
            newId = _currentProfile->legacyGamerProfileId;
    }
    // Both flags are worked out before the id is overwritten. A first sign-in as "A" gives start
    // only, "A" again gives neither, and a following "B" gives stop and start.
    const bool reportStop = !_currentPlayerId.empty() && _currentPlayerId != newId;
    const bool reportStart = _currentPlayerId.empty() || _currentPlayerId != newId;
    _currentPlayerId = newId;
    // The settings are written only when the id differs, which spares a save on repeated sign-ins
    // of the same player.
    if (eng::SettingsStore::GetString(VELMORA_PLAYER_ID_KEY) != newId) {
        eng::SettingsStore::SetString(VELMORA_PLAYER_ID_KEY, newId);
        eng::SettingsStore::Save();
    }
    OnAuthenticated.Invoke(_currentPlayerId);
    if (reportStop) ForEachReceiver([](IVelmoraProfileChangeReceiver& r) { r.StopAnalytics(); });
    if (reportStart) ForEachReceiver([&](IVelmoraProfileChangeReceiver& r) { r.StartAnalytics(_currentPlayerId); });
    // A copy, so the text stays valid for the whole walk even if a receiver causes the profile to
    // be replaced.
    const std::string language = _currentProfile->preferredLanguage;
    ForEachReceiver([&](IVelmoraProfileChangeReceiver& r) { r.ProfileLocaleChanged(language); });
}

void VelmoraProfileHandler::OnPlayerAccessChanged(const eng::PlayerAccessEvent& event) {
    // Other kinds of access event change nothing here. The profile and player id stay as they are
    // until the next read.
    if (WasLoggedOut(event)) _isAuthenticated = false;
}

void VelmoraProfileHandler::ShowVelmoraAccessButton(float delayInSeconds) {
    // The signed-in flag is tested when the call is made, before the delay starts.
    if (_isAuthenticated) StartRoutine(ShowHideVelmoraAccessButton(true, delayInSeconds));
}

void VelmoraProfileHandler::HideVelmoraAccessButton(float delayInSeconds) {
    if (_isAuthenticated) StartRoutine(ShowHideVelmoraAccessButton(false, delayInSeconds));
}

eng::Routine VelmoraProfileHandler::ShowHideVelmoraAccessButton(bool show, float delay) {
    // Real time: the button still comes while the game is paused.
    if (delay > 0) co_yield eng::RealSeconds{delay};
    // Looked up after the delay, because the current service may have changed or gone in the
    // meantime. A delay of zero or less reaches this line without waiting.
    eng::ISubscriptionService* service = eng::SubscriptionService::Current();
    if (!service) co_return;
    if (show) service->ShowAccessButton();
    else service->HideAccessButton();
}

void VelmoraProfileHandler::SetVelmoraLocale(const std::string& languageCode) {
    // An empty code is ignored and does not clear the preference; ResetPreferredLanguage is the
    // call for that.
    if (_currentProfile && !languageCode.empty())
        if (auto* service = eng::SubscriptionService::Current()) service->SetPreferredLanguage(languageCode);
}

void VelmoraProfileHandler::ResetPreferredLanguage() {
    if (_currentProfile)
        if (auto* service = eng::SubscriptionService::Current()) service->ResetPreferredLanguage();
}

ENG_REGISTER_TYPE_AS(VelmoraProfileHandler, "VelmoraProfileHandler");

} // namespace CorvaneCommon::VelmoraGames
