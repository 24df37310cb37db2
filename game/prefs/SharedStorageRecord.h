#pragma once
// The key operations of ISharedStorage on a SharedStorageData record in
// memory; the file and cloud-slot back ends add where the record is kept.
#include "game/prefs/ISharedStorage.h"
#include "game/prefs/SharedStorageData.h"

class SharedStorageRecord : public ISharedStorage {
public:
    using StorageData = SharedStorageData;

    int count() const override { return _data.count(); }
    bool HasKey(const std::string& key) const override { return _data.HasKey(key); }
    std::string GetKeyAtIndex(int index) const override { return _data.GetKeyAtIndex(index); }
    void SetInt(const std::string& key, int value) override { _data._intValues.Set(key, value); }
    int GetInt(const std::string& key) const override { return _data._intValues.GetValue(key); }
    void SetString(const std::string& key, const std::string& value) override { _data._stringValues.Set(key, value); }
    std::string GetString(const std::string& key) const override { return _data._stringValues.GetValue(key); }

    const StorageData& data() const { return _data; }

protected:
    StorageData _data;
};
