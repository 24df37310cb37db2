#pragma once
// The subscription service's player side, as the game uses it: player access,
// the current profile (player id, handle, preferred language and the legacy
// gamer profile id), the access events, the overlay access button, the
// preferred language and progress telemetry. The blob store (BlobStore.h) is
// its save side.
//
// Answers and events reach the game on the main thread, during the service's
// own per-frame update (Update, run by a frame hook once the service is made
// current), never inside the call that asked.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct SubscriptionError {
    int code = 0;
    std::string message;
};

struct SubscriptionProfile {
    std::string playerId;
    std::string handle;
    std::string preferredLanguage;  // a language code such as "en-US"
    std::string legacyGamerProfileId;
};

// The answer to a profile read: an error or a profile (both absent: no result).
struct ProfileResult {
    std::optional<SubscriptionError> error;
    std::optional<SubscriptionProfile> profile;
};

// The answer to a player-access request: an error or the player's id.
struct AccessResult {
    std::optional<SubscriptionError> error;
    std::string playerId;
};

enum class PlayerAccessKind { AccessLost = 0, AccessGained = 1, PlayerSwitched = 2 };

struct PlayerAccessEvent {
    PlayerAccessKind kind = PlayerAccessKind::AccessGained;
    std::string previousPlayerId;
    std::string currentPlayerId;
};

struct SubscriptionListener {
    std::function<void()> uiVisible;
    std::function<void()> uiHidden;
    std::function<void(const PlayerAccessEvent&)> playerAccessChanged;
};

enum class TelemetryKind {
    NewGameStart,
    FirstTimeExperienceStart,
    FirstTimeExperienceStepComplete,
    FirstTimeExperienceComplete,
    GameComplete,
    ProgressCheckpointComplete,
};

struct TelemetryRecord {
    TelemetryKind kind = TelemetryKind::NewGameStart;
    double number = 0;  // the step or checkpoint number
    std::string name;
    std::string type;
    std::string description;
    bool operator==(const TelemetryRecord&) const = default;
};

class ISubscriptionService {
public:
    virtual ~ISubscriptionService() = default;

    // Answered once, on the main thread during a later Update.
    virtual void RequestPlayerAccess(std::function<void(AccessResult)> done) = 0;
    // Synchronous; nullopt when the service gives no result at all.
    virtual std::optional<ProfileResult> CurrentProfile() = 0;
    virtual void SetPreferredLanguage(const std::string& languageCode) = 0;
    virtual void ResetPreferredLanguage() = 0;

    virtual void ShowAccessButton() = 0;
    virtual void HideAccessButton() = 0;

    virtual bool TelemetrySupported() const = 0;
    virtual void LogTelemetry(const TelemetryRecord& record) = 0;
    // Whether the player lets attribution analytics follow them.
    virtual bool ShouldEnablePlayerAttribution() const = 0;

    // Events are raised to every listener during Update, in the order added.
    std::size_t AddListener(SubscriptionListener listener);
    void RemoveListener(std::size_t id);
    std::size_t listenerCount() const { return _listeners.size(); }

    // Main thread: delivers the answers and events made since the last update.
    void Update();

protected:
    // For implementations: runs `delivery` at the next Update.
    void Defer(std::function<void()> delivery);
    void RaiseUiVisible();
    void RaiseUiHidden();
    void RaisePlayerAccessChanged(const PlayerAccessEvent& event);

private:
    template <class F> void ForEachListener(F&& f);
    std::map<std::size_t, SubscriptionListener> _listeners;
    std::size_t _nextListener = 1;
    std::vector<std::function<void()>> _deferred;
};

// The service the game talks to: one at a time, none until set. Setting one
// adds the frame hook that runs its Update at the start of every frame.
class SubscriptionService {
public:
    static ISubscriptionService* Current();
    static void Set(std::shared_ptr<ISubscriptionService> service);
};

} // namespace eng
