#pragma once
// The level catalogue and the player's progress through it: every scene the
// game can be in (LevelName), and per level whether it is completed, whether
// its unlocking was shown and which secrets were found. It answers which
// level the active scene is, which levels are unlocked, chapter numbers,
// localised names and the expansion flag. Every move from level to level
// goes through LoadLevel, which passes through the scene "LoadingScene".
//
// Scene names: a level's scene is its value name, or the name followed by
// " Export" for Prelude, Intro to Zen, Volcano to Rebuild and both windmills.
// A scene name maps back to the value whose name it is, also with every
// " Export" removed; any other name is None.
//
// Queries about None give false, -1 or nothing. LoadLevel(None), a secret
// index out of range and an unlock query on an entry without precursors are
// logged errors with a safe answer.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/levelnames/LevelName.h"
#include "game/levels/LevelData.h"
#include "game/levels/TimeKeeper.h"

class UserDataController;

class LevelManager {
public:
    static LevelManager& Instance();
    // How the catalogue learns whether the live scene root is a test scene
    // (the root's library sits above this one and installs it when it loads).
    static void SetRunningTestQuery(std::function<bool()> query);
    // How level names are localised: the string table's library sits above
    // this one and installs its lookup when it loads; without one a key reads
    // as itself, as the table shows a key it has no text for.
    static void SetLocaliser(std::function<std::string(const std::string&)> localise);

    // The catalogue entry of the active scene; None outside the catalogue.
    static LevelName CurrentLevel();
    static LevelName GetLevelNameForScene(std::string_view sceneName);
    // The level last entered (kept by the instance; stored as "lastPlayedLevel").
    static LevelName LastPlayedLevel();
    static void SetLastPlayedLevel(LevelName level);
    // The level select that was left to enter a windmill level (LevelSelect until then).
    static LevelName lastLevelSelect();

    // ---- naming ----
    std::string GetLevelName(LevelName level) const;
    LevelName GetLevelIDFromName(std::string_view name) const { return GetLevelNameForScene(name); }
    // The scene loaded for the level; empty for a value outside the catalogue.
    std::string GetSceneName(LevelName level) const;
    // The localised name of the level; empty for entries without a name key.
    std::string GetLocalisedLevelName(LevelName level) const;
    // The string-table key of the level's name; empty for entries without one.
    std::string GetLocalisedLevelNameKey(LevelName level) const;
    const std::map<LevelName, LevelData>& levelData() const { return _levelData; }
    std::map<LevelName, LevelData>& levelData() { return _levelData; }

    // ---- progress ----
    void SetLevelCompleted(LevelName level);
    bool IsLevelCompleted(LevelName level) const;
    bool HasShownLevelUnlock(LevelName level) const;
    void SetHasShownLevelUnlock(LevelName level);
    void SetAllLevelsComplete();
    bool IsLevelUnlocked(LevelName level) const;
    bool IsMainGameComplete() const { return IsLevelCompleted(LevelName::Zen); }
    // From the highest value down, the first completed one; None when none is.
    LevelName GetHighestUnlockedLevel() const;

    // ---- shape of the catalogue ----
    // The value after this one; None after the last value or for a value outside the enumeration.
    LevelName GetNextLevel(LevelName level) const;
    std::vector<LevelName> GetLevelPrecursors(LevelName level) const;
    int GetLevelChapterNumber(LevelName level) const;
    bool IsExpansionLevel(LevelName level) const;

    // ---- secrets ----
    void InitSecrets(LevelName level, int numSecrets);
    int GetLevelSecretsFound(LevelName level) const;
    int GetLevelTotalSecrets(LevelName level) const;
    void SetLevelSecretCollected(LevelName level, int secretIdx);
    bool IsLevelSecretCollected(LevelName level, int secretIdx) const;

    // ---- moving ----
    // Makes the level the last played one and saves the user data (except
    // when entering LevelSelect from anywhere but LevelSelect itself), logs
    // "PlayingLevel_<name>", restarts the level clock and opens the loading
    // scene, which opens the level's scene at the end of the next frame.
    // Nothing happens under a test scene root.
    void LoadLevel(LevelName level);

    // Seconds rounded up to whole minutes (61 gives 120; 0 stays 0).
    static double RoundToNearestMinute(double seconds);
    // Checks the scene-name examples (no effect in this build).
    void DoTests() const;

    bool showEnding = false;        // Zen has just been completed
    bool showLevelComplete = false; // a level has just been completed
    TimeKeeper timeKeeper;

    // Every load and completion asked for (and not refused for a test scene), in order.
    std::vector<LevelName> recordedLoads;
    std::vector<LevelName> recordedCompletions;

private:
    LevelManager();
    LevelData* Entry(LevelName level);
    const LevelData* Entry(LevelName level) const;
    // Saves the user data.
    void Save();

    std::map<LevelName, LevelData> _levelData;
    std::map<LevelName, std::string> _localisedLevelName;
    LevelName _lastPlayedLevel = LevelName::None;
    static inline LevelName _lastLevelSelect = LevelName::LevelSelect;
};
