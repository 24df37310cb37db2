#pragma once
// The level catalogue: which level the active scene is, and every move from
// level to level.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/LevelData.h"
#include "game/levels/LevelName.h"

// Stand-in: the catalogue's names, scene names and expansion flags, the scene
// name mapping and the level select remembered for the windmills are real;
// LoadLevel and SetLevelCompleted only record what they were asked (and
// SetLevelCompleted sets the flags it owns). Saving, analytics, the timer,
// unlocks and secrets come later.
class LevelManager {
public:
    static LevelManager& Instance();

    // The catalogue entry of the active scene; None outside the catalogue.
    static LevelName CurrentLevel();
    // The value whose name is the scene name, also with " Export" removed; else None.
    static LevelName GetLevelNameForScene(std::string_view sceneName);
    // The level select that was left to enter a windmill level (LevelSelect until then).
    static LevelName lastLevelSelect();

    // The value name.
    std::string GetLevelName(LevelName level) const;
    LevelName GetLevelIDFromName(std::string_view name) const { return GetLevelNameForScene(name); }
    // The scene loaded for the level; empty for a value outside the catalogue.
    std::string GetSceneName(LevelName level) const;
    bool IsExpansionLevel(LevelName level) const;
    bool IsLevelCompleted(LevelName level) const;
    const std::map<LevelName, LevelData>& levelData() const { return _levelData; }

    void LoadLevel(LevelName level);
    void SetLevelCompleted(LevelName level);

    bool showEnding = false;
    bool showLevelComplete = false;

    // What this stand-in was asked, in order (for tests of the callers).
    std::vector<LevelName> recordedLoads;
    std::vector<LevelName> recordedCompletions;

private:
    LevelManager();

    std::map<LevelName, LevelData> _levelData;
    static inline LevelName _lastLevelSelect = LevelName::LevelSelect;
};
