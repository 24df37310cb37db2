#include "game/cloud/SaveSlot.h"

namespace CorvaneCommon::Cloud {

SaveSlot::SaveSlot(int slotNumber, int fileCount) : _slotNumber(slotNumber) {
    for (int i = 1; i <= fileCount; ++i) _fileIds.push_back(FileId(slotNumber, i));
    _metadata.resize(_fileIds.size());
}

std::string SaveSlot::FileId(int slotNumber, int fileNumber) {
    return "SaveSlot" + std::to_string(slotNumber) + "_" + std::to_string(fileNumber);
}

std::optional<SaveMetadata> SaveSlot::FirstMetadata() const { return Metadata(0); }

std::optional<SaveMetadata> SaveSlot::Metadata(int index) const {
    if (index < 0 || index >= static_cast<int>(_metadata.size())) return std::nullopt;
    return _metadata[static_cast<std::size_t>(index)];
}

void SaveSlot::SetMetadata(int index, std::optional<SaveMetadata> metadata) {
    if (index < 0 || index >= static_cast<int>(_metadata.size())) return;
    _metadata[static_cast<std::size_t>(index)] = std::move(metadata);
}

} // namespace CorvaneCommon::Cloud
