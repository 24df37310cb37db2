/*
 * Moves the record between memory and one file, with the key count choosing the direction. An
 * empty path turns reading, writing and deleting into no-ops, so the store then lives in memory
 * only. A damaged read sets _damagedContent only when no copy could be made, and Write has to
 * clear it before it may overwrite the file.
 */
#include "game/prefs/SharedStorageFile.h"

#include <stdexcept>

#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "game/core/D.h"

SharedStorageFile::SharedStorageFile() : _filePath(eng::Folders::PersistentDataPath() / kFileName) {}

void SharedStorageFile::Synchronise(bool /*save*/) {
    // Keys in memory win over the file: after Reset, a store that still has keys writes the file
    // again at the next call.
    if (_data.count() > 0) Write();
    else Read();
}

void SharedStorageFile::Reset() {
    if (_filePath.empty()) return;
    if (eng::Files::Exists(_filePath) && !eng::Files::Delete(_filePath))
        D::Error("Could not delete the shared store", _filePath.string());
}

void SharedStorageFile::Read() {
    if (_filePath.empty()) return;
    eng::Files::RemoveStaleTemporaries(_filePath);
    if (!eng::Files::Exists(_filePath)) return;
    auto text = eng::Files::ReadAll(_filePath);
    if (!text) {
        D::Error("Could not read the shared store", _filePath.string());
        return;
    }
    // A zero-length file counts as an empty store, not as a damaged one.
    if (text->empty()) return;
    StorageData fresh;
    try {
        fresh.Overwrite(*text);
    } catch (const std::exception& e) {
        if (auto kept = eng::Files::KeepDamaged(_filePath, *text)) {
            D::Error("The shared store", _filePath.string(), "is damaged (", e.what(),
                     "); it starts empty and the file is kept as", kept->string());
        } else {
            _damagedContent = std::move(*text);
            D::Error("The shared store", _filePath.string(), "is damaged (", e.what(),
                     "); it starts empty; it could not be copied aside, so it will not be written over");
        }
        return;
    }
    _data = fresh;
}

void SharedStorageFile::Write() {
    if (_filePath.empty()) return;
    if (_damagedContent) {
        auto kept = eng::Files::KeepDamaged(_filePath, *_damagedContent);
        if (!kept) {
            D::Error("The shared store is not written: its damaged file", _filePath.string(), "could not be copied aside");
            return;
        }
        D::Warn("The damaged shared store", _filePath.string(), "was kept as", kept->string());
        // Cleared only once the copy exists, so a failed copy is tried again at the next Write.
        _damagedContent.reset();
    }
    if (!eng::Files::WriteAll(_filePath, _data.ToText(false))) D::Error("Could not write the shared store", _filePath.string());
}
