/*
 * Answers questions about the application from one process-wide state object, built on first use
 * so that other static initialisers may call in early. Setters overwrite its fields without
 * telling anyone; Quit and NotifyPause also pass the event on to the World. The strings and the
 * URL list are handed out by reference to the live state, so a later set or reset shows through a
 * reference a caller has kept.
 */
#include "engine/platform/Application.h"

#include <optional>

#include "engine/core/Reset.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

struct ApplicationState {
    // Empty means not set: the build kind then decides.
    std::optional<bool> development;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string version = "0.1.0";
    std::string identifier = "local.dioramas";
    int quitRequests = 0;
    bool focused = true;
    bool runInBackground = false;
    bool paused = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> openedURLs;
};

ApplicationState& State() {
    static ApplicationState s;
    return s;
}

const ResetRegistration s_reset(100, [] { Application::Reset(); });

} // namespace

bool Application::isDevelopmentBuild() {
    // Tests whether a value is present, not what it is: a build set to false answers false even
    // without NDEBUG.
    if (auto& d = State().development) return *d;
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void Application::SetDevelopmentBuild(bool development) { State().development = development; }

RuntimePlatform Application::platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }
bool Application::isMobilePlatform() {
    return State().platform == RuntimePlatform::Android || State().platform == RuntimePlatform::IPhonePlayer;
}

const std::string& Application::version() { return State().version; }
void Application::SetVersion(std::string version) { State().version = std::move(version); }
const std::string& Application::identifier() { return State().identifier; }
void Application::SetIdentifier(std::string identifier) { State().identifier = std::move(identifier); }

void Application::Quit() {
    ++State().quitRequests;
    World::Get().RequestQuit();
}

int Application::quitRequests() { return State().quitRequests; }

bool Application::isFocused() { return State().focused; }
void Application::SetFocused(bool focused) { State().focused = focused; }
bool Application::runInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool run) { State().runInBackground = run; }

void Application::NotifyPause(bool paused) {
    auto& s = State();
    if (s.paused == paused) return;
    // Stored before the world is told, so a behaviour that asks isPaused during the call gets the
    // new state.
    s.paused = paused;
    World::Get().ApplicationPause(paused);
}

bool Application::isPaused() { return State().paused; }

NetworkReachability Application::internetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }

void Application::OpenURL(std::string url) { State().openedURLs.push_back(std::move(url)); }
const std::vector<std::string>& Application::openedURLs() { return State().openedURLs; }

// Puts back the defaults by plain assignment: a paused application becomes unpaused without
// ApplicationPause being called, and a quit already asked of the World is not withdrawn.
void Application::Reset() { State() = ApplicationState{}; }

} // namespace eng
