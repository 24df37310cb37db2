/*
 * Keeps one process-wide State, holding the shared back end and the two conflict events, and
 * routes the static calls through it. Writes go through SetInt and SetString to both stores, and
 * Sync uses the same two setters to store its outcome, so a settled key gets one value on both
 * sides. Handlers need to be registered before Sync runs, since it settles each difference as it
 * meets it.
 */
#include "game/prefs/SharedPlayerPrefs.h"

#include "engine/core/Reset.h"
#include "engine/store/SettingsStore.h"
#include "game/prefs/SharedStorageVelmora.h"

namespace {

struct State {
    std::unique_ptr<ISharedStorage> storage;
    SharedPlayerPrefs::IntConflictEvent intConflicts;
    SharedPlayerPrefs::StringConflictEvent stringConflicts;
};

// Built on the first call, so code that runs during static initialisation can already use it.
State& S() {
    static State s;
    return s;
}

// After the world (whose objects the store may hold) and before the controller.
const eng::ResetRegistration s_reset(90, [] { S() = State{}; });

} // namespace

SharedPlayerPrefs::IntConflictEvent& SharedPlayerPrefs::IntConflictDetected() { return S().intConflicts; }
SharedPlayerPrefs::StringConflictEvent& SharedPlayerPrefs::StringConflictDetected() { return S().stringConflicts; }

ISharedStorage& SharedPlayerPrefs::sharedStorage() {
    if (!S().storage) S().storage = std::make_unique<SharedStorageVelmora>();
    return *S().storage;
}

// The former back end is destroyed without a Synchronise call here, and references to it obtained
// from sharedStorage() dangle. A null pointer makes the next use create the default back end.
void SharedPlayerPrefs::UseSharedStorage(std::unique_ptr<ISharedStorage> storage) { S().storage = std::move(storage); }

bool SharedPlayerPrefs::HasKey(const std::string& key) { return LocalPrefs::HasKey(key); }
int SharedPlayerPrefs::GetInt(const std::string& key) { return LocalPrefs::GetInt(key); }
std::string SharedPlayerPrefs::GetString(const std::string& key) { return LocalPrefs::GetString(key); }

void SharedPlayerPrefs::SetInt(const std::string& key, int value) {
    LocalPrefs::SetInt(key, value);
    sharedStorage().SetInt(key, value);
}

void SharedPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    LocalPrefs::SetString(key, value);
    sharedStorage().SetString(key, value);
}

void SharedPlayerPrefs::Save() {
    LocalPrefs::Save();
    sharedStorage().Synchronise(true);
}

void SharedPlayerPrefs::Reset() { sharedStorage().Reset(); }

void SharedPlayerPrefs::Sync() {
    ISharedStorage& shared = sharedStorage();
    shared.Synchronise(false);
    const int n = shared.count();
    // Visits the keys the shared store lists; a key held by the device alone is not copied over.
    for (int i = 0; i < n; ++i) {
        const std::string key = shared.GetKeyAtIndex(i);
        if (key.empty()) continue;
        if (key == kLastPlayedLevelKey) {
            const std::string theirs = shared.GetString(key);
            const std::string mine = LocalPrefs::GetString(key);
            if (theirs == mine) continue;
            std::string resolved = mine;
            S().stringConflicts.Invoke(key, mine, theirs, resolved);
            SetString(key, resolved);
        } else {
            const int theirs = shared.GetInt(key);
            const int mine = LocalPrefs::GetInt(key);
            if (theirs == mine) continue;
            // Starting from the device's value makes it win when no handler changes it: with 3 on
            // the device and 5 in the shared store, resolved stays 3 and SetInt writes 3 to both.
            int resolved = mine;
            S().intConflicts.Invoke(key, mine, theirs, resolved);
            SetInt(key, resolved);
        }
    }
}

bool SharedPlayerPrefs::LocalPrefs::HasKey(const std::string& key) { return eng::SettingsStore::HasKey(key); }
int SharedPlayerPrefs::LocalPrefs::GetInt(const std::string& key) { return eng::SettingsStore::GetInt(key); }
void SharedPlayerPrefs::LocalPrefs::SetInt(const std::string& key, int value) { eng::SettingsStore::SetInt(key, value); }
std::string SharedPlayerPrefs::LocalPrefs::GetString(const std::string& key) { return eng::SettingsStore::GetString(key); }
void SharedPlayerPrefs::LocalPrefs::SetString(const std::string& key, const std::string& value) {
    eng::SettingsStore::SetString(key, value);
}
void SharedPlayerPrefs::LocalPrefs::Save() { eng::SettingsStore::Save(); }
