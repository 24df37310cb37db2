#pragma once
// A shared store that keeps nothing: every read is empty, every write is dropped.
#include "game/prefs/ISharedStorage.h"

class SharedStorageDummy : public ISharedStorage {
public:
    int count() const override { return 0; }
    bool HasKey(const std::string&) const override { return false; }
    std::string GetKeyAtIndex(int) const override { return {}; }
    void SetInt(const std::string&, int) override {}
    int GetInt(const std::string&) const override { return 0; }
    void SetString(const std::string&, const std::string&) override {}
    std::string GetString(const std::string&) const override { return {}; }
    void Synchronise(bool) override {}
    void Reset() override {}
};
