#pragma once
// The engine's online services as the game uses them: initialisation, the
// authentication service (signed-in query, anonymous sign-in) and the remote
// configuration service (fetch with attributes, a fetch-completed event that
// reports where the values came from, JSON values by key). One implementation
// is current at a time (none until set); ScriptedOnlineServices is the one a
// machine without the service runs on.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CallbackList.h"

// Where a fetch's values came from.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

// The attribute records a fetch carries: the game sends empty user and
// application records and a filter naming the keys it wants.
struct UserAttributes {};
struct AppAttributes {};
struct FilterAttributes {
    std::vector<std::string> key;
};

class IOnlineServices {
public:
    virtual ~IOnlineServices() = default;

    virtual bool initialised() const = 0;
    // Calls back once (on the main thread) when initialisation has finished.
    virtual void Initialise(std::function<void()> done) = 0;

    virtual bool isSignedIn() const = 0;
    // Calls back once (on the main thread): nothing on success, the error text on failure.
    virtual void SignInAnonymously(std::function<void(std::optional<std::string> error)> done) = 0;

    // Raised on the main thread when a fetch has finished.
    CorvaneCommon::CallbackList<const ConfigResponse&> fetchCompleted;
    virtual void FetchConfigs(const UserAttributes& user, const AppAttributes& app, const FilterAttributes& filter) = 0;
    // The application configuration's JSON text for the key, or the default.
    virtual std::string GetJson(const std::string& key, const std::string& defaultValue) const = 0;
};

class OnlineServices {
public:
    // The current implementation, or null.
    static IOnlineServices* Current();
    static void Set(std::shared_ptr<IOnlineServices> services);
};
