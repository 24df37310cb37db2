#pragma once
// A shared store in memory for tests: counts how often it is written out.
#include <memory>

#include "game/prefs/SharedPlayerPrefs.h"
#include "game/prefs/SharedStorageRecord.h"

class MemoryStorage : public SharedStorageRecord {
public:
    void Synchronise(bool save) override {
        ++synchronises;
        if (save) ++saves;
    }
    void Reset() override {
        _data._intValues.Clear();
        _data._stringValues.Clear();
    }
    StorageData& record() { return _data; }
    int saves = 0;
    int synchronises = 0;
};

// Puts a fresh in-memory store behind the shared prefs and returns it.
inline MemoryStorage* InstallMemoryStorage() {
    auto owned = std::make_unique<MemoryStorage>();
    MemoryStorage* raw = owned.get();
    SharedPlayerPrefs::UseSharedStorage(std::move(owned));
    return raw;
}
