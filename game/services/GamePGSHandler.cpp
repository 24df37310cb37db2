/*
 * Tracks the sign-in status and announces its changes through static events. The sign-in methods
 * only mark the status as pending; the outcome arrives through the succeeded, failed or signed-out
 * methods, or from the simulated routine. Status, instance and events are static, so they are
 * shared by all handlers and outlive any one of them until the reset clears them together.
 */
#include "game/services/GamePGSHandler.h"

#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

GamePGSHandler::PGSEventHandler GamePGSHandler::pgsAuthenticationSucceededEvent;
GamePGSHandler::PGSEventHandler GamePGSHandler::pgsAuthenticationFailedEvent;
GamePGSHandler::PGSEventHandler GamePGSHandler::pgsUserSignedOutEvent;

namespace {
eng::Ref<GamePGSHandler> s_instance;
GamePGSHandler::AuthenticationStatus s_status = GamePGSHandler::AuthenticationStatus::SignedOut;
const eng::ResetRegistration s_reset(100, [] {
    s_instance = nullptr;
    s_status = GamePGSHandler::AuthenticationStatus::SignedOut;
    GamePGSHandler::pgsAuthenticationSucceededEvent.Clear();
    GamePGSHandler::pgsAuthenticationFailedEvent.Clear();
    GamePGSHandler::pgsUserSignedOutEvent.Clear();
});

// Saves at once, so the flag does not depend on a later save by other code.
void StoreAuthenticated(int value) {
    eng::SettingsStore::SetInt(GamePGSHandler::kCloudAuthenticatedKey, value);
    eng::SettingsStore::Save();
}
} // namespace

void GamePGSHandler::Reflect(eng::TypeBuilder<GamePGSHandler>& t) {
    t.Base<eng::Behaviour>()
        .Target("SimulateSignIn", &GamePGSHandler::SimulateSignIn)
        .Target("AutoSignIn", &GamePGSHandler::AutoSignIn)
        .Target("StartManualAuthentication", &GamePGSHandler::StartManualAuthentication);
}

GamePGSHandler* GamePGSHandler::instance() { return s_instance.get(); }
GamePGSHandler::AuthenticationStatus GamePGSHandler::authenticationStatus() { return s_status; }

void GamePGSHandler::Awake() {
    // The handler that woke last becomes the instance.
    s_instance = this;
    eng::DontDestroyOnLoad(gameObject());
}

void GamePGSHandler::AutoSignIn() {
    // Acts only from SignedOut, so it neither restarts a pending attempt nor drops a finished
    // sign-in; the manual start below sets Pending from any status.
    if (s_status == AuthenticationStatus::SignedOut) s_status = AuthenticationStatus::Pending;
}

void GamePGSHandler::StartManualAuthentication() { s_status = AuthenticationStatus::Pending; }

eng::Routine GamePGSHandler::SimulateSignIn() {
    co_yield eng::Seconds{kSimulatedSignInSeconds};
    authenticationSucceeded();
}

void GamePGSHandler::authenticationSucceeded() {
    // Status and stored flag change before the event, so its handlers already read the new state.
    s_status = AuthenticationStatus::SignedIn;
    StoreAuthenticated(1);
    pgsAuthenticationSucceededEvent.Invoke();
}

void GamePGSHandler::authenticationFailed() {
    // The stored flag is left alone here: after an earlier success it stays 1 through a failed
    // attempt, and only signing out writes 0.
    s_status = AuthenticationStatus::SignedOut;
    pgsAuthenticationFailedEvent.Invoke();
}

void GamePGSHandler::userSignedOutEvent() {
    s_status = AuthenticationStatus::SignedOut;
    StoreAuthenticated(0);
    pgsUserSignedOutEvent.Invoke();
}

ENG_REGISTER_TYPE(GamePGSHandler);
