/*
 * Holds in-memory tables from file id to path; nothing here touches the disk, so an entry says
 * nothing about whether its file exists. The cache variant adds two side tables under the same
 * ids, and its overrides of Clear and RemoveId keep all three in step. Reset reaches those
 * overrides through the virtual Clear, so it empties the side tables too.
 */
#pragma once
// The maps from file id to full path of the account's local save files
// (LocalStorageData) and of the cloud copies waiting in the cache
// (LocalCacheData, with their conflicted flags and record tags).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/cloud/Ecs.h"

namespace CorvaneCommon::Cloud {

class FileStorageData : public IComponentData {
public:
    void Reset() override { Clear(); }
    virtual void Clear() { _fileStorage.clear(); }
    virtual void RemoveId(const std::string& id) { _fileStorage.erase(id); }
    void AddFile(const std::string& id, const std::string& path) { _fileStorage[id] = path; }
    // Returns a copy, so a caller can remove ids while walking the list. The order is that of the
    // map's string keys: SaveSlot10_1 comes before SaveSlot2_1.
    std::vector<std::string> GetIds() const {
        std::vector<std::string> ids;
        for (const auto& [id, path] : _fileStorage) ids.push_back(id);
        return ids;
    }
    bool ContainsId(const std::string& id) const { return _fileStorage.count(id) > 0; }
    // Empty when absent.
    std::string GetPath(const std::string& id) const {
        auto it = _fileStorage.find(id);
        return it == _fileStorage.end() ? std::string() : it->second;
    }

private:
    std::map<std::string, std::string> _fileStorage;
};

class LocalStorageData : public FileStorageData {};

class LocalCacheData : public FileStorageData {
public:
    void Clear() override {
        FileStorageData::Clear();
        _conflictIds.clear();
        _conflictedRecordTag.clear();
    }
    void RemoveId(const std::string& id) override {
        FileStorageData::RemoveId(id);
        _conflictIds.erase(id);
        _conflictedRecordTag.erase(id);
    }
    // Flags do not depend on paths: flagging an id does not make ContainsId true for it.
    void AddConflictedFlag(const std::string& id) { _conflictIds.insert(id); }
    void RemoveConflictedFlag(const std::string& id) { _conflictIds.erase(id); }
    bool HasConflictedFlag(const std::string& id) const { return _conflictIds.count(id) > 0; }
    void SetRecordTag(const std::string& id, const std::string& recordTag) { _conflictedRecordTag[id] = recordTag; }
    // An id without a tag and one stored with an empty tag both give an empty string.
    std::string GetRecordTag(const std::string& id) const {
        auto it = _conflictedRecordTag.find(id);
        return it == _conflictedRecordTag.end() ? std::string() : it->second;
    }

private:
    std::set<std::string> _conflictIds;
    std::map<std::string, std::string> _conflictedRecordTag;
};

} // namespace CorvaneCommon::Cloud
