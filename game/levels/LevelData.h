#pragma once
// One catalogue entry.
#include <string>

// Stand-in: the names, the completed flag and the expansion flag only; unlock
// flags, chapters, precursors and secrets come later.
class LevelData {
public:
    std::string filename;      // the LevelName value name
    std::string sceneFilename; // the scene loaded for the level
    int completed = 0;         // 1 once completed
    bool expansion = false;    // belongs to the expansion chapter
};
