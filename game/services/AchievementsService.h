#pragma once
// The persistent achievements service: maps a level to the store's
// achievement id through the definitions asset and reports it through the
// platform back end. Without a back end (this edition) nothing leaves the
// device. A second service that awakes removes its own object.
#include <functional>
#include <memory>
#include <string>

#include "game/core/Service.h"
#include "game/services/AchievementsDefinitions.h"
#include "game/services/AchievementsPlatformProvider.h"

namespace eng { template <class T> class TypeBuilder; }

class AchievementsService : public Service<AchievementsService> {
public:
    static void Reflect(eng::TypeBuilder<AchievementsService>& t);

    // The definitions asset's resource name (set in the scene).
    std::string achievementsDefinitionsName;

    void Unlock(const std::string& key, std::function<void(bool)> callback);
    static std::string GetAchievementIdForSKU(const AchievementData& data) { return data.velmora; }
    void ResetAll();
    // The back end of this edition: none.
    static std::shared_ptr<AchievementsPlatformProvider> CreateProvider() { return nullptr; }

    // A platform build (or a test) puts its own pieces in place.
    void SetPlatform(std::shared_ptr<AchievementsPlatformProvider> platform) { _achievementsPlatform = std::move(platform); }
    void SetDefinitions(std::shared_ptr<const AchievementsDefinitions> definitions) {
        _achievementsDefinitions = std::move(definitions);
    }

    void Awake() override;

private:
    std::shared_ptr<const AchievementsDefinitions> _achievementsDefinitions;
    std::shared_ptr<AchievementsPlatformProvider> _achievementsPlatform;
};
