#include "game/devtools/CloudServiceFiles.h"

#include "game/cloud/CloudService.h"

std::vector<IDevPanelCloudFiles::FileState> CloudServiceFiles::Files() {
    std::vector<FileState> out;
    if (!Service<CorvaneCommon::Cloud::CloudService>::IsValid()) return out;
    CorvaneCommon::Cloud::ISaveSlotSystem* slots = Service<CorvaneCommon::Cloud::CloudService>::Instance()->GetSaveSlots();
    if (!slots) return out;
    for (const auto& slot : slots->SaveSlots()) {
        const auto& ids = slot->fileIds();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            FileState state;
            state.id = ids[i];
            state.inLocal = slots->GetData(*slot, int(i)).has_value();
            std::optional<CorvaneCommon::Cloud::SaveMetadata> metadata;
            std::optional<std::vector<std::uint8_t>> data;
            state.conflict = slots->GetConflict(ids[i], metadata, data);
            state.inCloud = state.conflict;
            out.push_back(std::move(state));
        }
    }
    return out;
}
