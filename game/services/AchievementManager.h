#pragma once
// The game's achievements: one per catalogue level, named by the level's
// value name, unlocked once the level is completed.
#include <functional>

#include "game/levelnames/LevelName.h"

class AchievementManager {
public:
    // Asks the achievements service, when there is one, to unlock the
    // achievement of every completed level, in enumeration order.
    static void SyncAchievements();

    // Whether a level is completed: the catalogue hands this over when its
    // library loads (it lives above this folder). Without it nothing counts
    // as completed.
    static void SetCompletionQuery(std::function<bool(LevelName)> isCompleted);
};
