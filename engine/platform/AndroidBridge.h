#pragma once
// The bridge to Android Java classes by name. This machine has no Java VM:
// every class, object and proxy made through the bridge reports that it is not
// available, and their calls give default values, so callers take their
// non-Android path. The first time a class or interface name is asked for, one
// warning says so; later uses of the name stay quiet.
#include <string_view>

namespace eng {

class AndroidBridge {
public:
    static bool isAvailable() { return false; }
    // The runtime's Android player class; its static field "currentActivity"
    // holds the running activity.
    static constexpr const char* kPlayerClass = "game.runtime.PlayerActivity";
    // Logs the one warning for this class or interface name (thread-safe).
    static void ReportUnavailable(std::string_view what, std::string_view name);
    // Every name warns again.
    static void Reset();
};

} // namespace eng
