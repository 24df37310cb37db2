#pragma once
// The bridge between the level catalogue and the stored settings. It stores
// each level's completed and unlock-shown flags ("<Level>_complete",
// "<Level>_shownUnlock", integers) and the last played level
// ("lastPlayedLevel", its value name) through SharedPlayerPrefs, so they
// reach the device store and the shared store; it supplies the policies that
// settle a difference between the two; and it offers per-player settings,
// kept in the device store alone under "<VelmoraGamerID>_<key>".
//
// Policies: integers take the larger value (flags only ever go from 0 to 1
// through a merge); the text key keeps the device's value, unless the device
// has never stored one (a new device), when the shared value comes in.
//
// Save brings in what its own Sync merged before it writes the catalogue:
// every flag the stores now hold at 1 stays 1 in the catalogue, and a
// catalogue without a last played level takes the stored one. The first save
// after a new game (Reset) is the exception: the shared store was forgotten,
// so its Sync reloads the old progress from storage, and that save writes the
// cleared catalogue over it instead. Saves after that merge again, and a
// cloud conflict merged in the meantime reaches the catalogue through Load.
#include <string>

class LevelManager;

class UserDataController {
public:
    static UserDataController& Instance();

    static constexpr const char* LastPlayedLevelKey = "lastPlayedLevel";
    static constexpr const char* kPlayerIdKey = "VelmoraGamerID";

    bool isInitialised() const { return _isInitialised; }

    // Once per process: binds the catalogue, subscribes the policies, syncs
    // the stores and loads the catalogue from them. Later calls do nothing.
    void Initialise();
    // Copies the stored catalogue keys into the catalogue (absent keys leave it as it is).
    void Load();
    // SharedPlayerPrefs.Sync, then the catalogue written to both stores, then both saved.
    void Save();
    // The catalogue written to both stores and saved, without the Sync first.
    void Synchronise();
    // A new game: progress back to the start, the shared store forgotten (the
    // next save writes the cleared catalogue over it) and the music and sound
    // mute flags cleared in memory (their stored keys are left as they are).
    void Reset();
    // Every entry back to not completed and not shown (PreGameLogic
    // completed), the last played level None; written to both stores, not saved.
    void ResetLevelManagerProgress();

    // ---- per-player settings (device store only; nothing here saves) ----
    // The current player id, "_" and the key.
    static std::string GetUserSpecificKey(const std::string& baseKeyName);
    static bool HasLocalUserPrefsKey(const std::string& key);
    static int GetUserLocalPrefsInt(const std::string& key) { return GetUserLocalPrefsInt(key, 0); }
    static int GetUserLocalPrefsInt(const std::string& key, int defaultValue);
    static void SetUserLocalPrefsInt(const std::string& key, int value);
    static std::string GetUserLocalPrefsString(const std::string& key);
    static void SetUserLocalPrefsString(const std::string& key, const std::string& value);
    static float GetUserLocalPrefsFloat(const std::string& key);
    static void SetUserLocalPrefsFloat(const std::string& key, float value);
    static void SaveLocalPrefs();
    // A float of the device store under the key itself, without the player prefix.
    static float GetCommonLocalPrefsFloat(const std::string& key);

    // The policies, as subscribed.
    static void ResolveIntConflict(const std::string& name, int mine, int theirs, int& resolved);
    static void ResolveStringConflict(const std::string& name, const std::string& mine, const std::string& theirs,
                                      std::string& resolved);

private:
    UserDataController() = default;
    // The catalogue; bound on first need, so a save before Initialise still writes it.
    LevelManager& Levels();
    void SyncState(bool saving);
    // After a Sync: the catalogue takes what the stores now hold where it is more.
    void KeepMerged();

    LevelManager* _levelManager = nullptr;
    bool _isInitialised = false;
    // Reset has run and no save has written the cleared catalogue yet.
    bool _clearedByReset = false;
};
