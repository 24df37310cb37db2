#pragma once
// The save-slot layer as the game sees it: numbered slots of file ids, the
// active slot, loads, saves, deletes and the conflicts between a local file
// and a cloud copy, forwarded to the sync engine by id.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/cloud/CloudMetadata.h"
#include "game/cloud/ResultCode.h"
#include "game/cloud/SaveSlot.h"
#include "game/core/CallbackList.h"

namespace CorvaneCommon::Cloud {

using Bytes = std::vector<std::uint8_t>;

class ISaveSlotSystem {
public:
    virtual ~ISaveSlotSystem() = default;

    virtual int Count() const = 0;
    virtual const std::vector<std::shared_ptr<ISaveSlot>>& SaveSlots() const = 0;
    virtual std::shared_ptr<ISaveSlot> ActiveSaveSlot() const = 0;
    virtual void SetActiveSaveSlot(std::shared_ptr<ISaveSlot> saveSlot) = 0;
    virtual std::shared_ptr<ISaveSlot> GetSaveSlotFromId(const std::string& id) const = 0;
    virtual int IndexOf(const ISaveSlot* saveSlot) const = 0;
    virtual void SetSlotsCapacity(int size) = 0;
    virtual void LoadSlotsFromLocalStorage() = 0;
    virtual void SyncSlots(SyncResponse callback) = 0;
    // Empty for an empty slot, an index past its ids or a file that does not read.
    virtual std::optional<Bytes> GetData(const ISaveSlot& saveSlot, int index) = 0;
    virtual bool Save(const ISaveSlot& saveSlot, std::shared_ptr<CloudMetadata> metadata, const Bytes& data, int index,
                      SyncResponse callback, bool saveLocallyOnly) = 0;
    virtual bool Save(const ISaveSlot& saveSlot, const Bytes& data, int index, SyncResponse callback,
                      bool saveLocallyOnly) = 0;
    virtual void Delete(const ISaveSlot& saveSlot, SyncResponse callback) = 0;
    virtual void DeleteWithIndex(const ISaveSlot& saveSlot, int index, SyncResponse callback) = 0;
    virtual void FetchFromCloud(const ISaveSlot& saveSlot, int index, SyncResponse callback) = 0;
    virtual bool GetSlotDataFromCache(const ISaveSlot& saveSlot, int index, std::shared_ptr<CloudMetadata>& cloudMetadata,
                                      Bytes& cloudData) = 0;
    virtual bool IsAnyIdInSlotHasConflicts(const ISaveSlot& saveSlot) = 0;
    virtual bool IdHasConflicts(const std::string& id) = 0;
    virtual bool SlotHasConflicts(const ISaveSlot& saveSlot) = 0;
    virtual bool GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& localMetadata, Bytes& localData,
                             std::shared_ptr<CloudMetadata>& cloudMetadata, Bytes& cloudData) = 0;
    // The cached cloud copy; false and nothing when the cache does not list the id.
    virtual bool GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& cloudMetadata, Bytes& cloudData) = 0;
    virtual void ResolveWithMerge(const ISaveSlot& saveSlot, int index, std::shared_ptr<CloudMetadata> metadata,
                                  const Bytes& localData, SyncResponse resolveCallback) = 0;
    virtual void ResolveWithMerge(const std::string& id, std::shared_ptr<CloudMetadata> metadata, const Bytes& data,
                                  SyncResponse resolveCallback) = 0;
    virtual void ResolveWithLocal(const std::string& id, SyncResponse resolveCallback) = 0;
    virtual void ResolveWithCloud(const std::string& id, SyncResponse resolveCallback) = 0;
    // The sync engine's per-id conflict event.
    virtual CallbackList<const std::string&>& OnConflict() = 0;
};

} // namespace CorvaneCommon::Cloud
