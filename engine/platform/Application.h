#pragma once
// Facts about the running application and the calls the game makes on it.
// On this machine it is a Linux desktop player; every fact can be set for tests.
#include <string>
#include <vector>

namespace eng {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    // True in builds without NDEBUG unless set.
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    // Android or the other mobile platform.
    static bool isMobilePlatform();

    static const std::string& version();
    static void SetVersion(std::string version);
    // The application's package identifier.
    static const std::string& identifier();
    static void SetIdentifier(std::string identifier);

    // Asks the world to stop after this frame and counts the request.
    static void Quit();
    static int quitRequests();

    static bool isFocused();
    static void SetFocused(bool focused);
    // Whether frames go on while the window is not focused (stored only).
    static bool runInBackground();
    static void SetRunInBackground(bool run);

    // The platform pausing or resuming the application: behaviours hear it
    // (World::ApplicationPause) when the state changes; a repeat is ignored.
    static void NotifyPause(bool paused);
    static bool isPaused();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Nothing opens here; the addresses are kept in order.
    static void OpenURL(std::string url);
    static const std::vector<std::string>& openedURLs();

    static void Reset();
};

} // namespace eng
