#pragma once
// Keeps the cross-promotion flags of the remote configuration: once the
// online services are initialised it signs the player in anonymously
// (retrying every 60 s while there is no internet), fetches "CrossPromotion"
// and keeps it as a record the level select reads.
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "game/core/Service.h"
#include "game/services/CrossPromoRemoteConfig.h"
#include "game/services/OnlineServices.h"

namespace eng { template <class T> class TypeBuilder; }

class RemoteConfigLoader : public Service<RemoteConfigLoader> {
public:
    static void Reflect(eng::TypeBuilder<RemoteConfigLoader>& t);

    static constexpr float kOfflineRetrySeconds = 60.0f;

    std::string CrossPromoKey = "CrossPromotion";

    bool IsInitialised() const { return _isInitialised; }
    // None until initialisation begins.
    const std::optional<CrossPromoRemoteConfig>& CrossPromoServerData() const { return _crossPromoServerData; }

    // Started when the online services are ready.
    void Init();
    // Ends once the player is signed in; *error holds why a sign-in failed.
    eng::Routine StartAnonymouslySignInAsync(std::shared_ptr<std::optional<std::string>> error);
    void FetchData();
    void ApplyRemoteConfig(const ConfigResponse& response);

    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine WaitForInitialiser();
    eng::Routine InitRoutine();

    bool _isInitialised = false;
    std::optional<CrossPromoRemoteConfig> _crossPromoServerData;
};
