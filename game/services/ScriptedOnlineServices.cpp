/*
 * Plays the online services under its owner's control. Initialisation and sign-in callbacks wait
 * in lists until the matching Finish method runs, which happens within the request itself when
 * answerAtOnce is set. Fetches are only counted, and CompleteFetch answers them one at a time
 * whatever that flag says.
 */
#include "game/services/ScriptedOnlineServices.h"

#include <utility>

void ScriptedOnlineServices::Initialise(std::function<void()> done) {
    _initWaiting.push_back(std::move(done));
    if (answerAtOnce) FinishInitialisation();
}

void ScriptedOnlineServices::FinishInitialisation() {
    _initialised = true;
    // The list is emptied before the callbacks run, so one that calls Initialise again does not
    // change the list being walked.
    auto waiting = std::exchange(_initWaiting, {});
    for (auto& done : waiting) done();
}

void ScriptedOnlineServices::SignInAnonymously(std::function<void(std::optional<std::string>)> done) {
    ++_signInAttempts;
    _signInWaiting.push_back(std::move(done));
    if (answerAtOnce) FinishSignIns();
}

void ScriptedOnlineServices::FinishSignIns() {
    auto waiting = std::exchange(_signInWaiting, {});
    for (auto& done : waiting) {
        // Set before the callback, which can therefore already see the player as signed in.
        if (!signInError) signedIn = true;
        done(signInError);
    }
}

void ScriptedOnlineServices::FetchConfigs(const UserAttributes&, const AppAttributes&, const FilterAttributes& filter) {
    _fetches.push_back(filter);
    ++_pendingFetches;
}

bool ScriptedOnlineServices::CompleteFetch(ConfigOrigin origin) {
    if (_pendingFetches == 0) return false;
    // Counted down before the event is raised, so a fetch started by a handler stays pending for
    // the next call.
    --_pendingFetches;
    fetchCompleted.Invoke(ConfigResponse{origin});
    return true;
}

std::string ScriptedOnlineServices::GetJson(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}
