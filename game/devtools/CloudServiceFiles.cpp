#include "game/devtools/CloudServiceFiles.h"

#include "game/cloud/CloudService.h"
#include "game/cloud/ISaveSlotSystem.h"

std::vector<IDevPanelCloudFiles::FileState> CloudServiceFiles::Files() {
    namespace Cloud = CorvaneCommon::Cloud;
    std::vector<FileState> out;
    if (!Service<Cloud::CloudService>::IsValid()) return out;
    Cloud::ISaveSlotSystem* slots = Service<Cloud::CloudService>::Instance()->GetSaveSlots();
    if (!slots) return out;
    for (const auto& slot : slots->SaveSlots()) {
        const auto& ids = slot->Ids();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            FileState state;
            state.id = ids[i]->Id();
            state.inLocal = slots->GetData(*slot, int(i)).has_value();
            state.conflict = slots->IdHasConflicts(state.id);
            state.inCloud = state.conflict;
            out.push_back(std::move(state));
        }
    }
    return out;
}
