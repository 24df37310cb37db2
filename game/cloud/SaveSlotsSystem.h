/*
 * Keeps the list of save slots and the one that is active, and takes requests to save, delete,
 * fetch and resolve the data behind them. A caller names a piece of data by a slot and an index,
 * or by a plain id, and IdAt links the two. Count reads the list held here, so it reports 0 until
 * the list has been filled. Results of cloud work come back through the SyncResponse passed in.
 */
#pragma once
// The save-slot layer of the cloud service (see ISaveSlotSystem). The slot
// count is the "NUMBER_OF_SAVE_SLOTS" preference, kept within the
// configuration's range; the active slot is "ActiveSlot".
#include <memory>
#include <string>
#include <vector>

#include "game/cloud/Ecs.h"
#include "game/cloud/ISaveSlotSystem.h"

namespace CorvaneCommon::Cloud {

// The class holds only a reference to the service and returns only a pointer to the sync system,
// so forward declarations are enough here.
class CloudService;
class SyncCloudSystem;

class SaveSlotsSystem : public ISaveSlotSystem, public IInitialiseSystem {
public:
    // Only stores the reference, so the service has to outlive this object.
    explicit SaveSlotsSystem(CloudService& service) : _service(service) {}

    void Initialise() override;
    // Leaves the slots, the active slot and the id list as they are.
    void Reset() override {}
    void PopulateSaveSlotsArray();
    void SetDefaultSaveSlotsArraySize() { PopulateSaveSlotsArray(); }

    int Count() const override { return static_cast<int>(_saveSlots.size()); }
    // Hands out the live list, not a copy, so a reference or iterator kept by a caller can go
    // stale when the slots change.
    const std::vector<std::shared_ptr<ISaveSlot>>& SaveSlots() const override { return _saveSlots; }
    // Null until a slot has been made active.
    std::shared_ptr<ISaveSlot> ActiveSaveSlot() const override { return _activeSaveSlot; }
    void SetActiveSaveSlot(std::shared_ptr<ISaveSlot> saveSlot) override;
    std::shared_ptr<ISaveSlot> GetSaveSlotFromId(const std::string& id) const override;
    int IndexOf(const ISaveSlot* saveSlot) const override;
    void SetSlotsCapacity(int size) override;
    void LoadSlotsFromLocalStorage() override;
    void SyncSlots(SyncResponse callback) override;
    std::optional<Bytes> GetData(const ISaveSlot& saveSlot, int index) override;
    bool Save(const ISaveSlot& saveSlot, std::shared_ptr<CloudMetadata> metadata, const Bytes& data, int index,
              SyncResponse callback, bool saveLocallyOnly) override;
    bool Save(const ISaveSlot& saveSlot, const Bytes& data, int index, SyncResponse callback,
              bool saveLocallyOnly) override {
        // Passes a null record to the longer overload, so that one has to accept saves without
        // metadata.
        return Save(saveSlot, nullptr, data, index, std::move(callback), saveLocallyOnly);
    }
    void Delete(const ISaveSlot& saveSlot, SyncResponse callback) override;
    void DeleteWithIndex(const ISaveSlot& saveSlot, int index, SyncResponse callback) override;
    void FetchFromCloud(const ISaveSlot& saveSlot, int index, SyncResponse callback) override;
    bool GetSlotDataFromCache(const ISaveSlot& saveSlot, int index, std::shared_ptr<CloudMetadata>& cloudMetadata,
                              Bytes& cloudData) override;
    bool IsAnyIdInSlotHasConflicts(const ISaveSlot& saveSlot) override;
    bool IdHasConflicts(const std::string& id) override;
    bool SlotHasConflicts(const ISaveSlot& saveSlot) override;
    bool GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& localMetadata, Bytes& localData,
                     std::shared_ptr<CloudMetadata>& cloudMetadata, Bytes& cloudData) override;
    bool GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& cloudMetadata, Bytes& cloudData) override;
    void ResolveWithMerge(const ISaveSlot& saveSlot, int index, std::shared_ptr<CloudMetadata> metadata,
                          const Bytes& localData, SyncResponse resolveCallback) override;
    void ResolveWithMerge(const std::string& id, std::shared_ptr<CloudMetadata> metadata, const Bytes& data,
                          SyncResponse resolveCallback) override;
    void ResolveWithLocal(const std::string& id, SyncResponse resolveCallback) override;
    void ResolveWithCloud(const std::string& id, SyncResponse resolveCallback) override;
    CallbackList<const std::string&>& OnConflict() override;

    const std::vector<std::string>& AllSlotsId() const { return _allSlotsId; }

private:
    // The id at `index` of the slot, or null for an index out of range.
    ISaveSlotId* IdAt(const ISaveSlot& saveSlot, int index) const;
    SyncCloudSystem* sync() const;

    CloudService& _service;
    std::vector<std::shared_ptr<ISaveSlot>> _saveSlots;
    // Shares ownership, so the active slot stays alive even if it is no longer in _saveSlots.
    std::shared_ptr<ISaveSlot> _activeSaveSlot;
    std::vector<std::string> _allSlotsId;
    CallbackList<const std::string&> _noConflicts;
};

} // namespace CorvaneCommon::Cloud
