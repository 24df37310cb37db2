/*
 * Answers orientation queries through one shared instance, to which the static calls forward. A
 * query first makes sure a configuration is held in _conf and lets it answer, so the camera is
 * consulted only when no factory produced one. The factory pushed during static initialisation
 * supplies that configuration on first use, and it then stays until another is registered.
 */
#include "game/orientation/OrientationOverrideManager.h"

#include "engine/render/Camera.h"

namespace {
// The game's own configuration is the program's one configuration class.
const bool s_registered = (OrientationOverrideManager::ConfigurationTypes().push_back(
                               [] { return std::make_unique<OrientationOverridePlatform>(); }),
                           true);
} // namespace

// The list is a local static, so it is constructed by the first push_back that reaches it,
// whatever order static initialisation runs in.
std::vector<OrientationOverrideManager::ConfigurationFactory>& OrientationOverrideManager::ConfigurationTypes() {
    static std::vector<ConfigurationFactory> types;
    return types;
}

bool OrientationOverrideManager::IsLandscape(bool useEditorAspectRatio) {
    return Instance().IsLandscapeInternal(useEditorAspectRatio);
}

bool OrientationOverrideManager::IsPortrait() { return Instance().IsPortraitInternal(); }

void OrientationOverrideManager::OptimizedInit() { Instance().OptimizedInitInternal(); }

void OrientationOverrideManager::RegisterProjectPlatformConfiguration(
    std::unique_ptr<IOrientationOverrideProjectPlatformConfiguration> conf) {
    // Drops the configuration held before. A null argument empties the slot, and the next query
    // then goes back to the factories.
    Instance()._conf = std::move(conf);
}

bool OrientationOverrideManager::IsLandscapeInternal(bool) {
    TryLoadProjectPlatformConfiguration();
    if (_conf) return _conf->IsLandscape();
    // Neither a configuration nor a main camera: portrait, this edition's shape.
    const eng::Camera* main = eng::Camera::main();
    // The comparison is strict: 1920 by 1080 gives about 1.78 and is landscape, while a square
    // view at exactly 1.0 is portrait.
    return main && main->aspect() > 1.0f;
}

bool OrientationOverrideManager::IsPortraitInternal() { return !IsLandscapeInternal(false); }

void OrientationOverrideManager::OptimizedInitInternal() { TryLoadProjectPlatformConfiguration(); }

void OrientationOverrideManager::TryLoadProjectPlatformConfiguration() {
    if (_conf) return;
    // None registered: looked for again at the next query.
    for (const ConfigurationFactory& create : ConfigurationTypes())
        if (create && (_conf = create())) return;
}
