#pragma once
// The one place that decides whether the screen counts as landscape: the
// project's platform configuration answers; without one, the main camera's
// aspect decides (wider than high is landscape).
#include <functional>
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/orientation/IOrientationOverrideProjectPlatformConfiguration.h"

class OrientationOverrideManager : public CorvaneCommon::Singleton<OrientationOverrideManager> {
public:
    using ConfigurationFactory = std::function<std::unique_ptr<IOrientationOverrideProjectPlatformConfiguration>()>;

    static bool IsLandscape(bool useEditorAspectRatio = false);
    static bool IsPortrait();
    // Finds the configuration ahead of the first query.
    static void OptimizedInit();

    // The program's configuration classes, registered when their library
    // loads, in load order; the first one is created once and kept.
    static std::vector<ConfigurationFactory>& ConfigurationTypes();
    // Puts a configuration in place at once (tests use their own).
    static void RegisterProjectPlatformConfiguration(std::unique_ptr<IOrientationOverrideProjectPlatformConfiguration> conf);

    bool IsLandscapeInternal(bool useEditorAspectRatio);
    bool IsPortraitInternal();
    void OptimizedInitInternal();
    void TryLoadProjectPlatformConfiguration();

private:
    friend class CorvaneCommon::Singleton<OrientationOverrideManager>;
    OrientationOverrideManager() = default;

    std::unique_ptr<IOrientationOverrideProjectPlatformConfiguration> _conf;
};

// The game's configuration: this edition is portrait on every screen.
class OrientationOverridePlatform : public IOrientationOverrideProjectPlatformConfiguration {
public:
    bool IsLandscape() override { return false; }
};
