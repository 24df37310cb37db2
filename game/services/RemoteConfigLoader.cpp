/*
 * Runs a chain of routines: Start waits for the initialiser service to exist, its ready callback
 * calls Init, InitRoutine signs the player in, and FetchData asks for the values. The answer
 * arrives through the fetchCompleted event in ApplyRemoteConfig, which fills
 * _crossPromoServerData. A failed sign-in ends the chain before the fetch.
 */
#include "game/services/RemoteConfigLoader.h"

#include "engine/core/Ref.h"
#include "engine/platform/Application.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/services/CorvaneServiceInitialiser.h"

void RemoteConfigLoader::Reflect(eng::TypeBuilder<RemoteConfigLoader>& t) {
    t.Base<eng::Behaviour>().Field("CrossPromoKey", &RemoteConfigLoader::CrossPromoKey);
}

void RemoteConfigLoader::Start() { StartRoutine(WaitForInitialiser()); }

void RemoteConfigLoader::OnDestroy() {
    // The handler captures this, so it has to leave the event before the object is gone.
    if (IOnlineServices* services = OnlineServices::Current()) services->fetchCompleted.Remove(this);
    Service<RemoteConfigLoader>::OnDestroy();
}

eng::Routine RemoteConfigLoader::WaitForInitialiser() {
    while (!Service<CorvaneServiceInitialiser>::IsValid()) co_yield eng::NextFrame{};
    // The ready callback may come after this object is destroyed; the Ref is tested there so that
    // Init is not called on a dead object.
    eng::Ref<RemoteConfigLoader> self(this);
    CorvaneServiceInitialiser::Instance()->ReturnWhenReady([self] {
        if (self) self->Init();
    });
}

void RemoteConfigLoader::Init() { StartRoutine(InitRoutine()); }

eng::Routine RemoteConfigLoader::InitRoutine() {
    // From here on readers find a record of defaults instead of none, even if the sign-in fails.
    _crossPromoServerData = CrossPromoRemoteConfig{};
    // The text is shared because the sign-in callback writes it and this routine reads it, and
    // either may outlast the other.
    auto error = std::make_shared<std::optional<std::string>>();
    co_yield StartAnonymouslySignInAsync(error);
    if (*error) {
        D::Error("Remote configuration: anonymous sign-in failed:", **error);
        co_return;
    }
    // This marks the sign-in as done, not the fetch: IsInitialised() can be true while the record
    // still holds defaults.
    _isInitialised = true;
    FetchData();
}

eng::Routine RemoteConfigLoader::StartAnonymouslySignInAsync(std::shared_ptr<std::optional<std::string>> error) {
    // Offline, it waits a minute and tries again, without limit.
    while (true) {
        // Looked up again in each round, because the current services may have changed during the
        // minute's wait.
        IOnlineServices* services = OnlineServices::Current();
        if (!services) {
            *error = "no online services";
            co_return;
        }
        // Tested before reachability, so a player who is already signed in goes on at once even
        // when offline.
        if (services->isSignedIn()) co_return;
        if (eng::Application::internetReachability() != eng::NetworkReachability::NotReachable) break;
        co_yield eng::RealSeconds{kOfflineRetrySeconds};
    }
    // The callback may answer inside the call or some frames later; the shared flag covers both,
    // since the loop below tests it before its first wait.
    auto done = std::make_shared<bool>(false);
    OnlineServices::Current()->SignInAnonymously([done, error](std::optional<std::string> failure) {
        *error = std::move(failure);
        *done = true;
    });
    while (!*done) co_yield eng::NextFrame{};
}

void RemoteConfigLoader::FetchData() {
    IOnlineServices* services = OnlineServices::Current();
    if (!services) return;
    // Removing first keeps a single handler when FetchData is called again before an earlier
    // answer has come.
    services->fetchCompleted.Remove(this);
    services->fetchCompleted.Add(this, [this](const ConfigResponse& response) { ApplyRemoteConfig(response); });
    services->FetchConfigs(UserAttributes{}, AppAttributes{}, FilterAttributes{{CrossPromoKey}});
}

void RemoteConfigLoader::ApplyRemoteConfig(const ConfigResponse& response) {
    IOnlineServices* services = OnlineServices::Current();
    if (services) services->fetchCompleted.Remove(this);
    // Reset before the checks, so a default origin, absent services or an empty text leave
    // defaults instead of values from an earlier fetch. Cached and remote origins are both
    // applied.
    _crossPromoServerData = CrossPromoRemoteConfig{};
    if (response.requestOrigin == ConfigOrigin::Default || !services) return;
    const std::string json = services->GetJson(CrossPromoKey, "");
    if (json.empty()) return;
    _crossPromoServerData->OverwriteFromJson(json);
}

ENG_REGISTER_TYPE(RemoteConfigLoader);
