#pragma once
// The games-service sign-in state: a status and three events, which the
// prelude's sign-in prompt watches. This edition has no games service, so
// only SimulateSignIn (from level data) or a platform build moves the status.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/core/CallbackList.h"

namespace eng { template <class T> class TypeBuilder; }

class GamePGSHandler : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<GamePGSHandler>& t);

    enum class AuthenticationStatus { Pending = 0, SignedIn = 1, SignedOut = 2 };
    using PGSEventHandler = CorvaneCommon::CallbackList<>;

    static constexpr const char* kCloudAuthenticatedKey = "CloudAuthenticatedKey";
    static constexpr float kSimulatedSignInSeconds = 5.0f;

    static GamePGSHandler* instance();
    static AuthenticationStatus authenticationStatus();
    static PGSEventHandler pgsAuthenticationSucceededEvent;
    static PGSEventHandler pgsAuthenticationFailedEvent;
    static PGSEventHandler pgsUserSignedOutEvent;

    bool isEnabled() const { return _isEnabled; }

    void AutoSignIn();
    void StartManualAuthentication();
    // No games service in this edition: these do nothing.
    void SignIn() {}
    void ShowAchievements() {}
    void SetUp() {}
    void DebugLog() {}

    // Action target: signed in five seconds after it starts.
    eng::Routine SimulateSignIn();

    // The games service's answers.
    static void authenticationSucceeded();
    static void authenticationFailed();
    static void userSignedOutEvent();

    void Awake() override;

private:
    bool _isEnabled = false;
};
