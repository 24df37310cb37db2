#include "game/services/AchievementManager.h"

#include "engine/core/Reset.h"

namespace {
int s_syncRequests = 0;
const eng::ResetRegistration s_reset(100, [] { s_syncRequests = 0; });
} // namespace

void AchievementManager::SyncAchievements() { ++s_syncRequests; }

int AchievementManager::syncRequests() { return s_syncRequests; }
