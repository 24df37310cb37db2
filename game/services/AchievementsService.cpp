/*
 * Keeps one service alive across scenes and passes unlock requests from level name to store id to
 * back end. Awake sets up both the definitions and the back end; Unlock needs both.
 */
#include "game/services/AchievementsService.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

void AchievementsService::Reflect(eng::TypeBuilder<AchievementsService>& t) {
    t.Base<eng::Behaviour>().Field("achievementsDefinitionsName", &AchievementsService::achievementsDefinitionsName);
}

void AchievementsService::Awake() {
    // A duplicate must leave before it registers itself, so the first service stays the instance.
    if (Service<AchievementsService>::IsValid() && Service<AchievementsService>::Instance() != this) {
        eng::Destroy(gameObject());
        return;
    }
    Service<AchievementsService>::Awake();
    eng::DontDestroyOnLoad(gameObject());
    if (!achievementsDefinitionsName.empty())
        _achievementsDefinitions = AchievementsDefinitions::Load(achievementsDefinitionsName);
    // This replaces any back end set earlier, so SetPlatform has to come after Awake.
    _achievementsPlatform = CreateProvider();
}

// Each early return drops the callback without calling it, so callers must not wait on it.
void AchievementsService::Unlock(const std::string& key, std::function<void(bool)> callback) {
    if (!_achievementsPlatform || key.empty() || !_achievementsDefinitions) return;
    const AchievementData* data = _achievementsDefinitions->GetAchievementDataForLevel(key);
    if (!data) return;
    const std::string id = GetAchievementIdForSKU(*data);
    if (id.empty()) return;
    _achievementsPlatform->Report(id, std::move(callback));
}

void AchievementsService::ResetAll() {
    if (_achievementsPlatform) _achievementsPlatform->ResetAll();
}

ENG_REGISTER_TYPE(AchievementsService);
