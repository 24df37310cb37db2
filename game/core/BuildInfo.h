#pragma once
// The build's records, written into the resources by the build and loaded by
// name on first use. The resource names a record type in its "type" member;
// a record of another type is not taken. A record that failed to load is
// asked for again at the next call.
#include <memory>
#include <string>
#include <vector>

namespace eng { template <class T> class TypeBuilder; }

namespace CorvaneCommon {

class BuildInfo {
public:
    static constexpr const char* BUILD_INFO_NAME = "BuildInfo";
    static constexpr const char* kTypeName = "CorvaneCommon.BuildInfo";

    std::string builtByUser;
    std::string buildTime;
    std::vector<std::string> levelNames;
    std::vector<std::string> levelPaths;
    // The build's symbols, which select an edition's behaviour.
    std::string scriptingSymbols;

    static std::shared_ptr<const BuildInfo> Current();
    static void Reflect(eng::TypeBuilder<BuildInfo>& t);
};

class VersionInfo {
public:
    static constexpr const char* VERSION_INFO_NAME = "VersionInfo";
    static constexpr const char* kTypeName = "VersionInfo";

    std::string version;
    std::string buildNumber;

    static std::shared_ptr<const VersionInfo> Current();
    static void Reflect(eng::TypeBuilder<VersionInfo>& t);
};

} // namespace CorvaneCommon

// The game's own build record: a subset of the common one under the same name.
class BuildInfo {
public:
    static constexpr const char* BUILD_INFO_NAME = "BuildInfo";
    static constexpr const char* kTypeName = "BuildInfo";

    std::string builtByUser;
    std::string buildTime;
    std::vector<std::string> levelNames;

    static std::shared_ptr<const BuildInfo> Current();
    static void Reflect(eng::TypeBuilder<BuildInfo>& t);
};
