#pragma once
// The save-slot layer of the cloud save service: the slots loaded from local
// storage, their files' payloads, saving, and the conflicts between a local
// file and a downloaded cloud copy of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/cloud/ISaveSlot.h"
#include "game/cloud/ResultCode.h"
#include "game/cloud/SaveMetadata.h"
#include "game/core/CallbackList.h"

namespace CorvaneCommon::Cloud {

class ISaveSlotSystem {
public:
    virtual ~ISaveSlotSystem() = default;

    // The slots, once loaded from local storage; element 0 is the first slot.
    virtual const std::vector<std::shared_ptr<ISaveSlot>>& SaveSlots() const = 0;

    // Raised at the end of a sync batch, once per conflicted file id, after
    // the batch's own completion callback.
    CallbackList<const std::string&>& OnConflict() { return _onConflict; }

    // The payload of the slot's file at `index`; none when the slot has no
    // such file, the file is missing or it cannot be read.
    virtual std::optional<std::vector<std::uint8_t>> GetData(const ISaveSlot& saveSlot, int index) = 0;
    // Whether the slot's first file has both a local file and a downloaded
    // cloud copy awaiting resolution.
    virtual bool SlotHasConflicts(const ISaveSlot& saveSlot) = 0;
    // Writes `data` as the slot's file at `index` with that file's metadata
    // (fresh metadata when it has none) and, unless saveLocallyOnly or
    // offline, queues its upload. Answers whether the local write succeeded.
    virtual bool Save(const ISaveSlot& saveSlot, std::span<const std::uint8_t> data, int index, SyncResponse callback,
                      bool saveLocallyOnly) = 0;
    // Stores `localData` with `metadata` as the resolution of the conflict of
    // the slot's file at `index`, drops the cloud copy and uploads the result.
    virtual void ResolveWithMerge(const ISaveSlot& saveSlot, int index, const std::optional<SaveMetadata>& metadata,
                                  std::span<const std::uint8_t> localData, SyncResponse resolveCallback) = 0;
    // The downloaded cloud copy of file `id`; false with both outputs empty when there is none.
    virtual bool GetConflict(const std::string& id, std::optional<SaveMetadata>& cloudMetadata,
                             std::optional<std::vector<std::uint8_t>>& cloudData) = 0;

protected:
    CallbackList<const std::string&> _onConflict;
};

} // namespace CorvaneCommon::Cloud
