/*
 * Walks the level enumeration and asks the service to unlock each level that the handed-over query
 * calls completed.
 */
#include "game/services/AchievementManager.h"

#include <utility>

#include "engine/reflect/Enum.h"
#include "game/services/AchievementsService.h"

namespace {
// A function-local static is built on first use, so the query can be set while other statics are
// still loading.
std::function<bool(LevelName)>& CompletionQuery() {
    static std::function<bool(LevelName)> query;
    return query;
}
} // namespace

void AchievementManager::SetCompletionQuery(std::function<bool(LevelName)> isCompleted) {
    CompletionQuery() = std::move(isCompleted);
}

void AchievementManager::SyncAchievements() {
    if (!Service<AchievementsService>::IsValid() || !CompletionQuery()) return;
    AchievementsService* service = Service<AchievementsService>::Instance();
    for (const auto& [name, value] : eng::EnumTable<LevelName>::Entries())
        if (CompletionQuery()(static_cast<LevelName>(value))) service->Unlock(name, nullptr);
}
