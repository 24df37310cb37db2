#pragma once
// Online services driven by the caller: initialisation and sign-in answer
// when told to (or at once when set to), fetches wait until CompleteFetch,
// and the configuration values are whatever was put in. Every sign-in
// attempt and fetch is counted.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/services/OnlineServices.h"

class ScriptedOnlineServices : public IOnlineServices {
public:
    // When set, Initialise and SignInAnonymously answer inside the call.
    bool answerAtOnce = true;
    // The error the next sign-ins answer with; none signs in.
    std::optional<std::string> signInError;
    bool signedIn = false;
    std::map<std::string, std::string> values;

    bool initialised() const override { return _initialised; }
    void Initialise(std::function<void()> done) override;
    bool isSignedIn() const override { return signedIn; }
    void SignInAnonymously(std::function<void(std::optional<std::string>)> done) override;
    void FetchConfigs(const UserAttributes&, const AppAttributes&, const FilterAttributes& filter) override;
    std::string GetJson(const std::string& key, const std::string& defaultValue) const override;

    // Answers the waiting initialisation and sign-ins (not answered at once).
    void FinishInitialisation();
    void FinishSignIns();
    // Raises fetchCompleted for one waiting fetch; false when none waits.
    bool CompleteFetch(ConfigOrigin origin);

    int signInAttempts() const { return _signInAttempts; }
    const std::vector<FilterAttributes>& fetches() const { return _fetches; }
    int pendingFetches() const { return _pendingFetches; }

private:
    bool _initialised = false;
    std::vector<std::function<void()>> _initWaiting;
    std::vector<std::function<void(std::optional<std::string>)>> _signInWaiting;
    int _signInAttempts = 0;
    std::vector<FilterAttributes> _fetches;
    int _pendingFetches = 0;
};
