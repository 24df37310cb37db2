#pragma once
// The one place that decides whether the screen counts as landscape.
#include <memory>

#include "game/core/Singleton.h"
#include "game/orientation/IOrientationOverrideProjectPlatformConfiguration.h"

// Stand-in: answers the registered project configuration, and portrait when
// none is registered; finding the game's configuration and the camera-aspect
// answer come later.
class OrientationOverrideManager : public CorvaneCommon::Singleton<OrientationOverrideManager> {
public:
    static bool IsLandscape(bool useEditorAspectRatio = false);
    static bool IsPortrait();

    // The project's configuration, registered at start-up (tests register their own).
    static void RegisterProjectPlatformConfiguration(std::unique_ptr<IOrientationOverrideProjectPlatformConfiguration> conf);

private:
    friend class CorvaneCommon::Singleton<OrientationOverrideManager>;
    OrientationOverrideManager() = default;

    std::unique_ptr<IOrientationOverrideProjectPlatformConfiguration> _conf;
};
