/*
 * Serves the version and build time as text. The namespaced class loads each text resource on
 * first use into a shared slot, while the global class reads its version from the VersionInfo
 * record.
 */
#include "game/core/ApplicationInfo.h"

#include <optional>

#include "engine/core/Reset.h"
#include "engine/scene/Resources.h"
#include "game/core/BuildInfo.h"

namespace {

struct Texts {
    std::optional<std::string> bundleVersion;
    std::optional<std::string> buildTime;
};

Texts& State() {
    static Texts texts;
    return texts;
}
// Emptying the slots makes the next call load again. References handed out earlier point into
// those slots, so they must not be kept across a reset.
const eng::ResetRegistration s_reset(100, [] { State() = Texts{}; });

const std::string& Cached(std::optional<std::string>& slot, const char* resourceName) {
    if (!slot) {
        auto asset = eng::Resources::Load<eng::TextAsset>(resourceName);
        slot = asset && !asset->text.empty() ? asset->text : std::string(CorvaneCommon::ApplicationInfo::kNotFound);
    }
    return *slot;
}

} // namespace

namespace CorvaneCommon {

const std::string& ApplicationInfo::bundleVersion() { return Cached(State().bundleVersion, versionFile); }
const std::string& ApplicationInfo::buildTime() { return Cached(State().buildTime, buildTimeFile); }

} // namespace CorvaneCommon

std::string ApplicationInfo::bundleVersion() {
    // Callers show the text; without the record they show what a missing text shows.
    auto info = CorvaneCommon::VersionInfo::Current();
    return info ? info->version : std::string(CorvaneCommon::ApplicationInfo::kNotFound);
}
