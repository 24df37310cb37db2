#pragma once
// The game's achievements: one per catalogue level, named by the level's
// value name, unlocked once the level is completed.
//
// Stand-in: there is no achievements service yet, so a sync unlocks nothing;
// it only counts how often it was asked.
class AchievementManager {
public:
    // Brings the achievements in line with the completed levels.
    static void SyncAchievements();
    // How many syncs were asked for since the runtime started.
    static int syncRequests();
};
