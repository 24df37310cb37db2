#pragma once
// The save-slot system on local files, for one account: each file of a slot
// is <data>/CloudSave/<account>/<file id>.sav in the save-file layout, and a
// downloaded cloud copy that conflicts with it waits in
// <data>/CloudSaveCache/<account>/<file id>.sav until it is resolved. The
// account name comes from outside, so every path goes through eng::SafePath.
//
// This system has no cloud behind it yet: every request is offline. Saves
// stay local, a resolution reports success at once, and a sync batch reports
// FailureNoNetwork and then raises OnConflict for every slot whose first file
// has a cloud copy waiting.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/cloud/ISaveSlotSystem.h"
#include "game/cloud/SaveFile.h"
#include "game/cloud/SaveSlot.h"

namespace CorvaneCommon::Cloud {

class LocalSaveSlotSystem : public ISaveSlotSystem {
public:
    explicit LocalSaveSlotSystem(std::string accountId, int slotCount = 1, int filesPerSlot = 1);

    const std::string& accountId() const { return _accountId; }
    // False for an account name that cannot name a folder (nothing is then read or written).
    bool usable() const { return _localFolder.has_value(); }

    // Reads the slots' metadata from local storage; SaveSlots is empty before.
    // Temporary files that interrupted writes left beside the slots' files
    // (and their waiting cloud copies) are removed first. A damaged file is
    // logged and reads as a file without metadata; it stays as it is until a
    // save replaces it.
    void LoadSaveSlots();
    // One sync batch (see above).
    void Synchronise(SyncResponse callback);
    // Keeps a downloaded cloud copy of file `id` until the conflict is resolved.
    bool StoreCloudCopy(const std::string& id, const SaveMetadata& metadata, std::span<const std::uint8_t> data);

    const std::vector<std::shared_ptr<ISaveSlot>>& SaveSlots() const override { return _publicSlots; }
    std::optional<std::vector<std::uint8_t>> GetData(const ISaveSlot& saveSlot, int index) override;
    bool SlotHasConflicts(const ISaveSlot& saveSlot) override;
    bool Save(const ISaveSlot& saveSlot, std::span<const std::uint8_t> data, int index, SyncResponse callback,
              bool saveLocallyOnly) override;
    void ResolveWithMerge(const ISaveSlot& saveSlot, int index, const std::optional<SaveMetadata>& metadata,
                          std::span<const std::uint8_t> localData, SyncResponse resolveCallback) override;
    bool GetConflict(const std::string& id, std::optional<SaveMetadata>& cloudMetadata,
                     std::optional<std::vector<std::uint8_t>>& cloudData) override;

    // Where file `id` lives locally and where its cloud copy waits; none for an unusable id.
    std::optional<std::filesystem::path> LocalPath(const std::string& id) const;
    std::optional<std::filesystem::path> CachePath(const std::string& id) const;

private:
    SaveSlot* Find(const ISaveSlot& saveSlot) const;
    std::optional<SaveFile::Contents> ReadFile(const std::filesystem::path& path) const;
    bool WriteFile(const std::filesystem::path& path, const SaveMetadata& metadata, std::span<const std::uint8_t> data);

    std::string _accountId;
    int _slotCount;
    int _filesPerSlot;
    std::optional<std::filesystem::path> _localFolder;
    std::optional<std::filesystem::path> _cacheFolder;
    std::vector<std::shared_ptr<SaveSlot>> _slots;
    std::vector<std::shared_ptr<ISaveSlot>> _publicSlots;
};

} // namespace CorvaneCommon::Cloud
