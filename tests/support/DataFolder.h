#pragma once
// A persistent data folder of a test's own: made empty, set as the runtime's
// data folder, removed at the end.
#include <filesystem>

#include "engine/store/Folders.h"
#include "tests/support/TempFolder.h"

class DataFolder {
public:
    DataFolder() { Use(); }

    // Sets it again (after a runtime reset, which forgets it).
    void Use() const { eng::Folders::SetPersistentDataPath(_folder.path()); }
    const std::filesystem::path& path() const { return _folder.path(); }

private:
    TempFolder _folder;
};
