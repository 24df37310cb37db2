#pragma once
// The folders of the current account: its save files, the cache of cloud
// copies, the engine's temporary folder and the preferences folder.
#include <string>

#include "game/cloud/Ecs.h"

namespace CorvaneCommon::Cloud {

class PathData : public IComponentData {
public:
    std::string _persistentDataPath;
    std::string _cacheDataPath;
    std::string _tempPath;
    std::string _preferencesDataPath;
    std::string EditorConflictFolderPath;

    const std::string& GetPersistentDataPath() const { return _persistentDataPath; }
    void SetPersistentDataPath(std::string p) { _persistentDataPath = std::move(p); }
    const std::string& GetCacheDataPath() const { return _cacheDataPath; }
    void SetCacheDataPath(std::string p) { _cacheDataPath = std::move(p); }
    const std::string& GetTempPath() const { return _tempPath; }
    void SetTempPath(std::string p) { _tempPath = std::move(p); }
    const std::string& GetPreferencesDataPath() const { return _preferencesDataPath; }
    void SetPreferencesDataPath(std::string p) { _preferencesDataPath = std::move(p); }

    void Reset() override {
        _persistentDataPath.clear();
        _cacheDataPath.clear();
        _tempPath.clear();
        _preferencesDataPath.clear();
    }
};

} // namespace CorvaneCommon::Cloud
