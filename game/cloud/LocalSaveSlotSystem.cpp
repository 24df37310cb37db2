/*
 * Keeps save slots as .sav files in two folders per account, one for local saves and one for
 * cached cloud copies. LoadSaveSlots must run first, because the slot-based calls look their slot
 * up in the list it fills. A conflict is simply a first file present in both folders:
 * StoreCloudCopy can create one, Synchronise announces it and ResolveWithMerge ends it. No call
 * here reaches a network, so results that would need one are reported as FailureNoNetwork.
 */
#include "game/cloud/LocalSaveSlotSystem.h"

#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SafePath.h"
#include "game/core/D.h"

namespace CorvaneCommon::Cloud {

namespace fs = std::filesystem;

LocalSaveSlotSystem::LocalSaveSlotSystem(std::string accountId, int slotCount, int filesPerSlot)
    : _accountId(std::move(accountId)), _slotCount(slotCount), _filesPerSlot(filesPerSlot) {
    const fs::path data = eng::Folders::PersistentDataPath();
    _localFolder = eng::SafePath::JoinAll(data, {"CloudSave", _accountId});
    _cacheFolder = eng::SafePath::JoinAll(data, {"CloudSaveCache", _accountId});
    // Both folders are kept or neither is. Without them LocalPath and CachePath return nothing, so
    // reads come back empty and writes fail, while slots can still be listed.
    if (!_localFolder || !_cacheFolder) {
        _localFolder.reset();
        _cacheFolder.reset();
        D::Error("Cloud saves: the account name cannot name a folder; nothing is stored for it");
    }
}

// The id becomes the file name, as in SaveSlot2_1.sav. Callers must check the result, which is
// empty when there is no folder or the join refuses the name.
std::optional<fs::path> LocalSaveSlotSystem::LocalPath(const std::string& id) const {
    if (!_localFolder) return std::nullopt;
    return eng::SafePath::Join(*_localFolder, id + ".sav");
}

std::optional<fs::path> LocalSaveSlotSystem::CachePath(const std::string& id) const {
    if (!_cacheFolder) return std::nullopt;
    return eng::SafePath::Join(*_cacheFolder, id + ".sav");
}

void LocalSaveSlotSystem::LoadSaveSlots() {
    // Slots are kept and refreshed in place, so holders of a slot keep a live one.
    if (_slots.empty())
        for (int s = 1; s <= _slotCount; ++s) {
            // Slot numbers start at 1. Both lists share the same objects, so metadata set through
            // _slots shows in _publicSlots as well.
            _slots.push_back(std::make_shared<SaveSlot>(s, _filesPerSlot));
            _publicSlots.push_back(_slots.back());
        }
    for (auto& slot : _slots)
        for (int i = 0; i < static_cast<int>(slot->fileIds().size()); ++i) {
            const std::string& id = slot->fileIds()[static_cast<std::size_t>(i)];
            // Leftovers of writes cut short (a crash, a kill) go before anything is read.
            if (auto cached = CachePath(id)) eng::Files::RemoveStaleTemporaries(*cached);
            std::optional<SaveFile::Contents> contents;
            auto path = LocalPath(id);
            if (path) eng::Files::RemoveStaleTemporaries(*path);
            if (path && eng::Files::Exists(*path)) contents = ReadFile(*path);
            // A missing file and a damaged one both clear the metadata, so a refresh never leaves
            // values from an earlier load behind.
            slot->SetMetadata(i, contents ? std::optional<SaveMetadata>(contents->metadata) : std::nullopt);
        }
}

// The callback gets every file id of every slot and runs before any conflict is announced.
void LocalSaveSlotSystem::Synchronise(SyncResponse callback) {
    std::vector<std::string> ids;
    for (auto& slot : _slots) ids.insert(ids.end(), slot->fileIds().begin(), slot->fileIds().end());
    if (callback) callback(ResultCode::FailureNoNetwork, ids);
    // Conflicted ids are gathered before the event is raised, so a handler that resolves one does
    // not alter the scan. Each slot contributes at most its first file's id.
    std::vector<std::string> conflicted;
    for (auto& slot : _slots)
        if (SlotHasConflicts(*slot)) conflicted.push_back(slot->fileIds().front());
    for (const std::string& id : conflicted) _onConflict.Invoke(id);
}

// Matches by object or by slot number, so another ISaveSlot with the same number leads to the slot
// held here. Callers use the returned slot for ids and metadata, not the one passed in.
SaveSlot* LocalSaveSlotSystem::Find(const ISaveSlot& saveSlot) const {
    for (auto& slot : _slots)
        if (slot.get() == &saveSlot || slot->slotNumber() == saveSlot.slotNumber()) return slot.get();
    return nullptr;
}

// Returns nothing both for a file that cannot be read and for one that fails to decode; only the
// second is logged.
std::optional<SaveFile::Contents> LocalSaveSlotSystem::ReadFile(const fs::path& path) const {
    auto bytes = eng::Files::ReadBytes(path);
    if (!bytes) return std::nullopt;
    std::string why;
    auto contents = SaveFile::Decode(*bytes, &why);
    if (!contents) D::Error("Cloud saves: " + path.filename().string() + " is damaged (" + why + "); it is not read");
    return contents;
}

bool LocalSaveSlotSystem::WriteFile(const fs::path& path, const SaveMetadata& metadata,
                                    std::span<const std::uint8_t> data) {
    auto encoded = SaveFile::Encode(metadata, data);
    if (!encoded) {
        D::Error("Cloud saves: the metadata of " + path.filename().string() + " is too long to store");
        return false;
    }
    return eng::Files::WriteBytes(path, *encoded);
}

std::optional<std::vector<std::uint8_t>> LocalSaveSlotSystem::GetData(const ISaveSlot& saveSlot, int index) {
    SaveSlot* slot = Find(saveSlot);
    if (!slot || index < 0 || index >= static_cast<int>(slot->fileIds().size())) return std::nullopt;
    auto path = LocalPath(slot->fileIds()[static_cast<std::size_t>(index)]);
    if (!path || !eng::Files::Exists(*path)) return std::nullopt;
    auto contents = ReadFile(*path);
    if (!contents) return std::nullopt;
    return std::move(contents->payload);
}

// Checks only that both files exist, without reading them. A damaged cloud copy therefore still
// counts as a conflict here, while GetConflict returns false for it.
bool LocalSaveSlotSystem::SlotHasConflicts(const ISaveSlot& saveSlot) {
    SaveSlot* slot = Find(saveSlot);
    if (!slot || slot->fileIds().empty()) return false;
    const std::string& id = slot->fileIds().front();
    auto local = LocalPath(id);
    auto cached = CachePath(id);
    return local && cached && eng::Files::Exists(*local) && eng::Files::Exists(*cached);
}

bool LocalSaveSlotSystem::Save(const ISaveSlot& saveSlot, std::span<const std::uint8_t> data, int index,
                               SyncResponse callback, bool saveLocallyOnly) {
    SaveSlot* slot = Find(saveSlot);
    if (!slot || index < 0 || index >= static_cast<int>(slot->fileIds().size())) {
        D::Error("Cloud saves: there is no file", index, "in that slot; nothing is saved");
        if (callback) callback(ResultCode::FailureSlotIdNameInvalid, {});
        return false;
    }
    const std::string& id = slot->fileIds()[static_cast<std::size_t>(index)];
    auto path = LocalPath(id);
    // Saving data alone keeps the metadata the slot already holds; a file that has none gets fresh
    // metadata.
    const SaveMetadata metadata = slot->Metadata(index).value_or(SaveMetadata::Fresh());
    const bool written = path && WriteFile(*path, metadata, data);
    // The slot's metadata changes only after the write succeeds, so a failed save leaves it as it
    // was.
    if (written) slot->SetMetadata(index, metadata);
    // No cloud yet: an upload would be offline.
    if (callback) {
        // The callback and the return value can differ: a good write with saveLocallyOnly false
        // reports FailureNoNetwork, yet the method returns true because the data is on disk.
        const ResultCode result = !written ? ResultCode::Failure
                                  : saveLocallyOnly ? ResultCode::Success
                                                    : ResultCode::FailureNoNetwork;
        callback(result, {id});
    }
    return written;
}

void LocalSaveSlotSystem::ResolveWithMerge(const ISaveSlot& saveSlot, int index,
                                           const std::optional<SaveMetadata>& metadata,
                                           std::span<const std::uint8_t> localData, SyncResponse resolveCallback) {
    SaveSlot* slot = Find(saveSlot);
    if (!slot || index < 0 || index >= static_cast<int>(slot->fileIds().size())) {
        D::Error("Cloud saves: there is no file", index, "in that slot to resolve");
        if (resolveCallback) resolveCallback(ResultCode::FailureSlotIdNameInvalid, {});
        return;
    }
    const std::string& id = slot->fileIds()[static_cast<std::size_t>(index)];
    // Unlike Save, missing metadata is replaced by fresh metadata, not by what the slot holds.
    const SaveMetadata stored = metadata.value_or(SaveMetadata::Fresh());
    auto path = LocalPath(id);
    if (!path || !WriteFile(*path, stored, localData)) {
        // The cloud copy stays, so the conflict is still there to resolve.
        if (resolveCallback) resolveCallback(ResultCode::Failure, {id});
        return;
    }
    slot->SetMetadata(index, stored);
    // The cached copy goes only after the merged file is written. If the run ends between the two
    // steps, the merged data is kept and the conflict is still found next time.
    if (auto cached = CachePath(id)) eng::Files::Delete(*cached);
    // Offline: the resolution is complete as far as this device goes.
    if (resolveCallback) resolveCallback(ResultCode::Success, {id});
}

bool LocalSaveSlotSystem::GetConflict(const std::string& id, std::optional<SaveMetadata>& cloudMetadata,
                                      std::optional<std::vector<std::uint8_t>>& cloudData) {
    // Both outputs are cleared first, so a false return never leaves a previous caller's values in
    // them.
    cloudMetadata.reset();
    cloudData.reset();
    auto cached = CachePath(id);
    if (!cached || !eng::Files::Exists(*cached)) return false;
    auto contents = ReadFile(*cached);
    if (!contents) return false;
    cloudMetadata = contents->metadata;
    cloudData = std::move(contents->payload);
    return true;
}

// Writes to the cache folder only, leaving the local save and the slot's metadata untouched. For a
// slot's first file that also exists locally, this makes SlotHasConflicts true.
bool LocalSaveSlotSystem::StoreCloudCopy(const std::string& id, const SaveMetadata& metadata,
                                         std::span<const std::uint8_t> data) {
    auto cached = CachePath(id);
    return cached && WriteFile(*cached, metadata, data);
}

} // namespace CorvaneCommon::Cloud
