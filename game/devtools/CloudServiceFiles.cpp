#include "game/devtools/CloudServiceFiles.h"

#include "game/cloud/CloudService.h"
#include "game/cloud/ISaveSlotSystem.h"

std::vector<IDevPanelCloudFiles::FileState> CloudServiceFiles::Files() {
    std::vector<FileState> out;
    if (!Service<CorvaneCommon::Cloud::CloudService>::IsValid()) return out;
    CorvaneCommon::Cloud::ISaveSlotSystem* slots = Service<CorvaneCommon::Cloud::CloudService>::Instance()->GetSaveSlots();
    if (!slots) return out;
    for (const auto& slot : slots->SaveSlots()) {
        const auto& ids = slot->Ids();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            FileState state;
            state.id = ids[i]->Id();
            state.inLocal = slots->GetData(*slot, int(i)).has_value();
            std::shared_ptr<CorvaneCommon::Cloud::CloudMetadata> metadata;
            CorvaneCommon::Cloud::Bytes data;
            state.conflict = slots->GetConflict(state.id, metadata, data);
            state.inCloud = state.conflict;
            out.push_back(std::move(state));
        }
    }
    return out;
}
