/*
 * Adapts the save-slot system to the cloud tab. Files walks the slots and their ids to build one
 * state per file, and Delete repeats that walk to turn an id back into the slot and index that
 * deletion takes. While no cloud service is valid, the list is empty and deletion does nothing.
 */
#include "game/devtools/CloudServiceFiles.h"

#include "game/cloud/CloudService.h"
#include "game/cloud/ISaveSlotSystem.h"

namespace Cloud = CorvaneCommon::Cloud;

namespace {
Cloud::ISaveSlotSystem* Slots() {
    if (!Service<Cloud::CloudService>::IsValid()) return nullptr;
    return Service<Cloud::CloudService>::Instance()->GetSaveSlots();
}
} // namespace

std::vector<IDevPanelCloudFiles::FileState> CloudServiceFiles::Files() {
    std::vector<FileState> out;
    Cloud::ISaveSlotSystem* slots = Slots();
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

void CloudServiceFiles::Delete(const std::string& id, bool inCloud, bool locally) {
    Cloud::ISaveSlotSystem* slots = Slots();
    if (!slots || !(inCloud || locally)) return;
    for (const auto& slot : slots->SaveSlots()) {
        const auto& ids = slot->Ids();
        // The search goes on after a match, so an id that occurs in several slots is deleted in
        // each of them.
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i]->Id() == id) slots->DeleteWithIndex(*slot, int(i), nullptr);
    }
}
