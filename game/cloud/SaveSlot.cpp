/*
 * Implements the slot ids and the table of slots. SaveSlotsData keeps a vector for the order and a
 * map from first id to position; Add and Remove keep the two in step, and GetSaveSlot relies on
 * that.
 */
#include "game/cloud/SaveSlot.h"

#include "game/cloud/CloudConstant.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/FileStorageData.h"

namespace CorvaneCommon::Cloud {

std::string SaveSlotId::Path() const {
    // Without a running service or its list of local files, the path is empty, as for an id that
    // has no file.
    if (!CloudService::IsValid()) return {};
    const LocalStorageData* local = CloudService::Instance()->GetComponentData<LocalStorageData>();
    return local ? local->GetPath(_id) : std::string();
}

std::string SaveSlot::MakeId(int slotNumber, int idNumber) {
    return std::string(CloudConstant::SAVE_SLOT_ID) + std::to_string(slotNumber) + "_" + std::to_string(idNumber);
}

void SaveSlotsData::Add(const std::string& id, std::shared_ptr<SaveSlot> slot) {
    if (auto it = _index.find(id); it != _index.end()) {
        // A known id gets the new slot in its old place, so the order does not change.
        _order[it->second].second = std::move(slot);
        return;
    }
    _index[id] = _order.size();
    _order.emplace_back(id, std::move(slot));
}

void SaveSlotsData::Remove(const std::string& id) {
    auto it = _index.find(id);
    if (it == _index.end()) return;
    _order.erase(_order.begin() + static_cast<std::ptrdiff_t>(it->second));
    _index.clear();
    // Erasing moves later slots down: without A, the list A, B, C has B at 0 and C at 1.
    for (std::size_t i = 0; i < _order.size(); ++i) _index[_order[i].first] = i;
}

std::shared_ptr<SaveSlot> SaveSlotsData::GetSaveSlot(const std::string& id) const {
    auto it = _index.find(id);
    return it == _index.end() ? nullptr : _order[it->second].second;
}

std::vector<std::shared_ptr<SaveSlot>> SaveSlotsData::ToArray() const {
    std::vector<std::shared_ptr<SaveSlot>> out;
    for (const auto& [id, slot] : _order) out.push_back(slot);
    return out;
}

} // namespace CorvaneCommon::Cloud
