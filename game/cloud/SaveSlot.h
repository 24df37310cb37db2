#pragma once
// A save slot held by the local slot system: its file ids and the metadata of
// each file that exists.
#include <optional>
#include <string>
#include <vector>

#include "game/cloud/ISaveSlot.h"

namespace CorvaneCommon::Cloud {

class SaveSlot : public ISaveSlot {
public:
    SaveSlot(int slotNumber, int fileCount);

    // "SaveSlot1_1" for slot 1, file 1.
    static std::string FileId(int slotNumber, int fileNumber);

    int slotNumber() const override { return _slotNumber; }
    const std::vector<std::string>& fileIds() const override { return _fileIds; }
    std::optional<SaveMetadata> FirstMetadata() const override;

    // The metadata of the file at `index` (none for a missing file or an index out of range).
    std::optional<SaveMetadata> Metadata(int index) const;
    void SetMetadata(int index, std::optional<SaveMetadata> metadata);

private:
    int _slotNumber;
    std::vector<std::string> _fileIds;
    std::vector<std::optional<SaveMetadata>> _metadata;
};

} // namespace CorvaneCommon::Cloud
