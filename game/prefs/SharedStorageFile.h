#pragma once
// The shared store as the JSON file "user_data.sav" (compact, UTF-8 without a
// byte-order mark) in the persistent data folder.
//
// Synchronise writes the file whenever the store holds keys (whatever `save`
// says) and reads it while the store is empty. Reset deletes the file and
// leaves the keys in memory. A file that cannot be parsed (or holds a number
// its map cannot hold) is logged; the store then starts empty and a copy of
// the damaged file is kept beside it (user_data.sav.damaged, .damaged.1, ...,
// see eng::Files::KeepDamaged) before anything overwrites it. When no copy
// can be made, the file is not written over until one can. Reading also
// removes the temporary files interrupted writes left beside the file.
#include <filesystem>
#include <optional>
#include <string>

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
    // A damaged file that could not be copied aside yet: writing would destroy
    // the only copy, so Write tries the copy again first.
    std::optional<std::string> _damagedContent;
};
