/*
 * Copies level progress between the in-memory catalogue and SharedPlayerPrefs, with one routine,
 * SyncState, serving both directions. Initialise subscribes the conflict policies, syncs and
 * loads; Save syncs, merges what came in and writes everything back. A flag set by Reset makes the
 * next Save skip the merge, so that cleared progress is not refilled from old storage. The
 * per-player settings are separate: static calls that put the player id in front of the key and go
 * straight to SettingsStore.
 */
#include "game/levels/UserDataController.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reset.h"
#include "engine/reflect/Enum.h"
#include "engine/store/SettingsStore.h"
#include "game/levels/AudioMuteFlags.h"
#include "game/levels/LevelManager.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/prefs/SharedStorageVelmora.h"

namespace {

// A cloud conflict merged into the shared store reaches the catalogue.
const bool s_hookInstalled =
    (SharedStorageVelmora::reloadAfterMerge() = [] { UserDataController::Instance().Load(); }, true);

// The instance sits in a slot so that the registered reset can destroy it; the next Instance()
// call builds a new one that is not initialised. A reference obtained earlier must not be used
// after such a reset.
std::unique_ptr<UserDataController>& Slot() {
    static std::unique_ptr<UserDataController> instance;
    return instance;
}
const eng::ResetRegistration s_reset(100, [] { Slot().reset(); });

std::string CompleteKey(LevelName level) { return eng::EnumName(level) + "_complete"; }
std::string ShownUnlockKey(LevelName level) { return eng::EnumName(level) + "_shownUnlock"; }
// One key per secret of a level that has secrets: Intro_secret0, ...
std::string SecretKey(LevelName level, std::size_t index) { return eng::EnumName(level) + "_secret" + std::to_string(index); }

// When loading, an absent key leaves the value untouched, so a level never stored keeps what the
// catalogue already holds.
void SyncKey(const std::string& key, int& value, bool saving) {
    if (saving) SharedPlayerPrefs::SetInt(key, value);
    else if (SharedPlayerPrefs::HasKey(key)) value = SharedPlayerPrefs::GetInt(key);
}

void SyncKey(const std::string& key, std::string& value, bool saving) {
    if (saving) SharedPlayerPrefs::SetString(key, value);
    else if (SharedPlayerPrefs::HasKey(key)) value = SharedPlayerPrefs::GetString(key);
}

// Every catalogue value, in value order.
std::vector<LevelName> CatalogueValues() {
    std::vector<LevelName> out;
    for (LevelName v : eng::EnumTable<LevelName>::Values())
        if (v != LevelName::None) out.push_back(v);
    return out;
}

} // namespace

UserDataController& UserDataController::Instance() {
    // Plain new is used because the constructor is private and std::make_unique could not reach
    // it.
    if (!Slot()) Slot().reset(new UserDataController());
    return *Slot();
}

LevelManager& UserDataController::Levels() {
    if (!_levelManager) _levelManager = &LevelManager::Instance();
    return *_levelManager;
}

void UserDataController::Initialise() {
    if (_isInitialised) return;
    Levels();
    // Both policies are subscribed before Sync, so a conflict raised during that first Sync
    // already has a rule to settle it.
    SharedPlayerPrefs::IntConflictDetected().Add(this, &UserDataController::ResolveIntConflict);
    SharedPlayerPrefs::StringConflictDetected().Add(this, &UserDataController::ResolveStringConflict);
    SharedPlayerPrefs::Sync();
    Load();
    _isInitialised = true;
}

void UserDataController::ResolveIntConflict(const std::string&, int mine, int theirs, int& resolved) {
    // The result is the same whichever side holds the progress: 0 and 1 give 1, as do 1 and 0.
    resolved = std::max(mine, theirs);
}

void UserDataController::ResolveStringConflict(const std::string&, const std::string& mine, const std::string& theirs,
                                               std::string& resolved) {
    // A device that never stored the key has nothing to keep.
    resolved = mine.empty() ? theirs : mine;
}

void UserDataController::Load() { SyncState(false); }

void UserDataController::Save() {
    SharedPlayerPrefs::Sync();
    // Right after a new game the Sync refills the forgotten shared store from
    // its storage, which still holds the old progress: nothing to keep.
    if (!_clearedByReset) KeepMerged();
    // Has to come after the merge. With completed at 0 in the catalogue and 1 in the store after
    // Sync, KeepMerged raises the catalogue to 1 and 1 is written; writing first would put 0 over
    // it.
    SyncState(true);
}

void UserDataController::Synchronise() { SyncState(true); }

void UserDataController::Reset() {
    ResetLevelManagerProgress();
    SharedPlayerPrefs::Reset();
    // Set after ResetLevelManagerProgress, which clears this flag itself; in the other order the
    // next Save would merge the old progress back in.
    _clearedByReset = true;
    // In memory only: the stored mute keys stay the player's choice.
    AudioMuteFlags::musicMuted = false;
    AudioMuteFlags::soundMuted = false;
}

// Unlike Load, which takes over the stored value even when it is lower, this only raises numbers.
// Progress made in memory since the last save therefore survives the merge.
void UserDataController::KeepMerged() {
    LevelManager& levels = Levels();
    for (LevelName v : CatalogueValues()) {
        auto it = levels.levelData().find(v);
        if (it == levels.levelData().end()) continue;
        LevelData& e = it->second;
        if (SharedPlayerPrefs::HasKey(CompleteKey(v))) e.completed = std::max(e.completed, SharedPlayerPrefs::GetInt(CompleteKey(v)));
        if (SharedPlayerPrefs::HasKey(ShownUnlockKey(v)))
            e.shownUnlock = std::max(e.shownUnlock, SharedPlayerPrefs::GetInt(ShownUnlockKey(v)));
        for (std::size_t i = 0; i < e.secretStates.size(); ++i)
            if (SharedPlayerPrefs::HasKey(SecretKey(v, i)))
                e.secretStates[i] = std::max(e.secretStates[i], SharedPlayerPrefs::GetInt(SecretKey(v, i)));
    }
    // The last played level has no larger or smaller value, so the stored one is taken only when
    // the catalogue has none.
    if (LevelManager::LastPlayedLevel() == LevelName::None && SharedPlayerPrefs::HasKey(LastPlayedLevelKey))
        LevelManager::SetLastPlayedLevel(LevelManager::GetLevelNameForScene(SharedPlayerPrefs::GetString(LastPlayedLevelKey)));
}

// Reading and writing share this walk, so both use the same keys and the same levels.
void UserDataController::SyncState(bool saving) {
    LevelManager& levels = Levels();
    for (LevelName v : CatalogueValues()) {
        auto it = levels.levelData().find(v);
        // A level without a catalogue entry is skipped, and its stored keys are neither read nor
        // written.
        if (it == levels.levelData().end()) continue;
        SyncKey(CompleteKey(v), it->second.completed, saving);
        SyncKey(ShownUnlockKey(v), it->second.shownUnlock, saving);
    }
    // The collected secrets after every level's pair, so a secret found stays found after a restart.
    for (LevelName v : CatalogueValues()) {
        auto it = levels.levelData().find(v);
        if (it == levels.levelData().end()) continue;
        std::vector<int>& secrets = it->second.secretStates;
        // The catalogue decides how many secrets there are: with three entries, indices 0 to 2 are
        // synced and a stored fourth is ignored.
        for (std::size_t i = 0; i < secrets.size(); ++i) SyncKey(SecretKey(v, i), secrets[i], saving);
    }
    // Starts as the current level's name, so a load that finds no stored key hands that same name
    // on to the conversion below.
    std::string last = eng::EnumName(LevelManager::LastPlayedLevel());
    SyncKey(LastPlayedLevelKey, last, saving);
    LevelManager::SetLastPlayedLevel(LevelManager::GetLevelNameForScene(last));
    if (saving) {
        SharedPlayerPrefs::Save();
        // The shared store now holds the catalogue, so no later Sync refills it from old storage.
        _clearedByReset = false;
    }
}

void UserDataController::ResetLevelManagerProgress() {
    // Called alone (a profile switch), the next save must merge the store it reloads.
    _clearedByReset = false;
    LevelManager& levels = Levels();
    for (LevelName v : CatalogueValues()) {
        auto it = levels.levelData().find(v);
        if (it == levels.levelData().end()) continue;
        it->second.completed = 0;
        it->second.shownUnlock = 0;
        // The store gets the zeros too, since a later Load that still found a 1 there would bring
        // the progress back.
        SharedPlayerPrefs::SetInt(CompleteKey(v), 0);
        SharedPlayerPrefs::SetInt(ShownUnlockKey(v), 0);
        std::vector<int>& secrets = it->second.secretStates;
        for (std::size_t i = 0; i < secrets.size(); ++i) {
            secrets[i] = 0;
            SharedPlayerPrefs::SetInt(SecretKey(v, i), 0);
        }
    }
    // Done after the loop, which sets every catalogue entry to 0, this one included. The stored
    // key is written even when the catalogue has no such entry.
    if (auto it = levels.levelData().find(LevelName::PreGameLogic); it != levels.levelData().end()) it->second.completed = 1;
    SharedPlayerPrefs::SetInt(CompleteKey(LevelName::PreGameLogic), 1);
    LevelManager::SetLastPlayedLevel(LevelName::None);
    SharedPlayerPrefs::SetString(LastPlayedLevelKey, eng::EnumName(LevelName::None));
}

// ---- per-player settings ----------------------------------------------------------

std::string UserDataController::GetUserSpecificKey(const std::string& baseKeyName) {
    // The id is read on each call, so a change of player takes effect at once. Id "7" and key
    // "TotalPlayTime" give "7_TotalPlayTime".
    return eng::SettingsStore::GetString(kPlayerIdKey) + "_" + baseKeyName;
}

bool UserDataController::HasLocalUserPrefsKey(const std::string& key) {
    return eng::SettingsStore::HasKey(GetUserSpecificKey(key));
}

int UserDataController::GetUserLocalPrefsInt(const std::string& key, int defaultValue) {
    return eng::SettingsStore::GetInt(GetUserSpecificKey(key), defaultValue);
}

void UserDataController::SetUserLocalPrefsInt(const std::string& key, int value) {
    eng::SettingsStore::SetInt(GetUserSpecificKey(key), value);
}

std::string UserDataController::GetUserLocalPrefsString(const std::string& key) {
    return eng::SettingsStore::GetString(GetUserSpecificKey(key));
}

void UserDataController::SetUserLocalPrefsString(const std::string& key, const std::string& value) {
    eng::SettingsStore::SetString(GetUserSpecificKey(key), value);
}

float UserDataController::GetUserLocalPrefsFloat(const std::string& key) {
    return eng::SettingsStore::GetFloat(GetUserSpecificKey(key));
}

void UserDataController::SetUserLocalPrefsFloat(const std::string& key, float value) {
    eng::SettingsStore::SetFloat(GetUserSpecificKey(key), value);
}

void UserDataController::SaveLocalPrefs() { eng::SettingsStore::Save(); }

float UserDataController::GetCommonLocalPrefsFloat(const std::string& key) { return eng::SettingsStore::GetFloat(key); }
