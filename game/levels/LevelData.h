#pragma once
// One catalogue entry of LevelManager.
#include <string>
#include <vector>

#include "game/levelnames/LevelName.h"

class LevelData {
public:
    std::string filename;      // the LevelName value name
    std::string sceneFilename; // the scene loaded for the level
    int completed = 0;         // 1 once the level has been completed
    int shownUnlock = 0;       // 1 once the level select has shown the level's unlocking
    int chapterNumber = 0;     // the chapter shown for the level; 0 for entries that show none
    bool expansion = false;    // belongs to the expansion chapter
    // Levels that must be completed before this one unlocks; none for
    // PreGameLogic, which nothing precedes.
    std::vector<LevelName> precursors;
    // One entry per secret of the level, 1 once collected; empty for levels without secrets.
    std::vector<int> secretStates;
};
