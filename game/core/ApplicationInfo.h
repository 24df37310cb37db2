#pragma once
// The version and build time the build wrote into the resources, read once
// and kept; a missing or empty text reads "Not Found" (and is not asked for again).
#include <string>

namespace CorvaneCommon {

class ApplicationInfo {
public:
    static constexpr const char* folder = "Resources";
    static constexpr const char* assets = "Assets";
    static constexpr const char* versionFile = "bundle-version";
    static constexpr const char* buildTimeFile = "build-time";
    static constexpr const char* kNotFound = "Not Found";

    static const std::string& bundleVersion();
    static const std::string& buildTime();
};

} // namespace CorvaneCommon

// The game's: the version comes from the VersionInfo record.
class ApplicationInfo {
public:
    static constexpr const char* folder = "Resources";
    static constexpr const char* versionFile = "bundle-version";
    static constexpr const char* buildTimeFile = "build-time";
    static constexpr const char* ASSETS_FOLDER = "Assets";

    // VersionInfo's version, asked each time; "Not Found" without the record.
    static std::string bundleVersion();
    static const std::string& buildTime() { return CorvaneCommon::ApplicationInfo::buildTime(); }
};
