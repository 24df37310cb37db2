#pragma once
// The shared store as the JSON file "user_data.sav" (compact, UTF-8 without a
// byte-order mark) in the persistent data folder.
//
// Synchronise writes the file whenever the store holds keys (whatever `save`
// says) and reads it while the store is empty. Reset deletes the file and
// leaves the keys in memory. A file that cannot be read or parsed is logged;
// the store then starts empty and a copy of the damaged file is kept beside
// it ("user_data.sav.damaged") before anything overwrites it.
#include <filesystem>

#include "game/prefs/SharedStorageRecord.h"

class SharedStorageFile : public SharedStorageRecord {
public:
    static constexpr const char* kFileName = "user_data.sav";

    // <persistent data>/user_data.sav
    SharedStorageFile();
    explicit SharedStorageFile(std::filesystem::path filePath) : _filePath(std::move(filePath)) {}

    const std::filesystem::path& filePath() const { return _filePath; }

    void Synchronise(bool save) override;
    void Reset() override;

protected:
    virtual void Read();
    virtual void Write();

    std::filesystem::path _filePath;
};
