/*
 * Remembers which names have been reported, so the first report of a name logs a warning and
 * repeats return early. The name alone is the key: a class and an interface of the same name share
 * one warning.
 */
#include "engine/platform/AndroidBridge.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace eng {

namespace {

struct BridgeState {
    std::mutex mutex;
    std::set<std::string, std::less<>> warned;
};

BridgeState& State() {
    static BridgeState s;
    return s;
}

const ResetRegistration s_reset(100, [] { AndroidBridge::Reset(); });

} // namespace

void AndroidBridge::ReportUnavailable(std::string_view what, std::string_view name) {
    auto& s = State();
    {
        // The lock covers the insert and is released before the log call.
        std::lock_guard lock(s.mutex);
        if (!s.warned.emplace(name).second) return;
    }
    Log::Warning("Android " + std::string(what) + " '" + std::string(name) + "' is not available on this platform");
}

void AndroidBridge::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.warned.clear();
}

} // namespace eng
