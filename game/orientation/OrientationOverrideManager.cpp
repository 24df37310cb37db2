#include "game/orientation/OrientationOverrideManager.h"

bool OrientationOverrideManager::IsLandscape(bool) {
    auto& self = Instance();
    return self._conf ? self._conf->IsLandscape() : false;
}

bool OrientationOverrideManager::IsPortrait() { return !IsLandscape(); }

void OrientationOverrideManager::RegisterProjectPlatformConfiguration(
    std::unique_ptr<IOrientationOverrideProjectPlatformConfiguration> conf) {
    Instance()._conf = std::move(conf);
}
