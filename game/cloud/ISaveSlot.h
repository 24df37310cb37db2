#pragma once
// One save slot as the game sees it: its number, the ids of its files and the
// metadata of its first file.
#include <optional>
#include <string>
#include <vector>

#include "game/cloud/SaveMetadata.h"

namespace CorvaneCommon::Cloud {

class ISaveSlot {
public:
    virtual ~ISaveSlot() = default;

    virtual int slotNumber() const = 0;
    // "SaveSlot" + slot number + "_" + file number, from file 1 on.
    virtual const std::vector<std::string>& fileIds() const = 0;
    // The metadata of the slot's first file; none while that file does not exist.
    virtual std::optional<SaveMetadata> FirstMetadata() const = 0;
};

} // namespace CorvaneCommon::Cloud
