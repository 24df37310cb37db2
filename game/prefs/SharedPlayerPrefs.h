#pragma once
// Key-value settings that follow the player between devices. Every write goes
// to the device settings store and, in the same call, to the shared store;
// every read comes from the device store; Sync reconciles the two key by key
// through the conflict events, whose handlers decide the winner.
//
// The shared store's back end is created on first use, as SharedStorageVelmora
// (the first cloud save slot), unless another was set with UseSharedStorage.
#include <memory>
#include <string>

#include "game/core/CallbackList.h"
#include "game/prefs/ISharedStorage.h"

class SharedPlayerPrefs {
public:
    // (name, mine: the device's value, theirs: the shared store's, resolved):
    // the handler writes the winner into `resolved`; each sees what the one
    // before it left there.
    using IntConflictEvent = CorvaneCommon::CallbackList<const std::string&, int, int, int&>;
    using StringConflictEvent =
        CorvaneCommon::CallbackList<const std::string&, const std::string&, const std::string&, std::string&>;
    using IntConflictHandler = IntConflictEvent::Handler;
    using StringConflictHandler = StringConflictEvent::Handler;

    static IntConflictEvent& IntConflictDetected();
    static StringConflictEvent& StringConflictDetected();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key);
    static std::string GetString(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    // Saves the device store, then writes the shared store to its storage.
    static void Save();
    // Forgets the shared store; the device store is untouched.
    static void Reset();
    // Fills an empty shared store from its storage, then, for every key it
    // holds, raises the conflict event where the device's value differs and
    // writes the outcome to both stores. The one text key compared as text is
    // "lastPlayedLevel"; every other key is compared as an integer. Saves nothing.
    static void Sync();

    // The back end (created on first use).
    static ISharedStorage& sharedStorage();
    // Replaces the back end (another edition's store, or a test's).
    static void UseSharedStorage(std::unique_ptr<ISharedStorage> storage);

    // The device store alone.
    class LocalPrefs {
    public:
        static bool HasKey(const std::string& key);
        static int GetInt(const std::string& key);
        static void SetInt(const std::string& key, int value);
        static std::string GetString(const std::string& key);
        static void SetString(const std::string& key, const std::string& value);
        static void Save();
    };

    static constexpr const char* kLastPlayedLevelKey = "lastPlayedLevel";
};
