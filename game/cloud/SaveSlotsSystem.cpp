/*
 * Builds the save slots, remembers which one is active and passes requests on a slot and an index
 * to the sync engine as requests on a file id. PopulateSaveSlotsArray has to run first, because
 * loading and syncing walk the arrays it fills. LoadSlotsFromLocalStorage then puts metadata on
 * the ids and picks the active slot. Saves, deletes and merges by slot update the id's metadata
 * here before the engine is called. Conflict queries go to the file operation system instead.
 */
#include "game/cloud/SaveSlotsSystem.h"

#include <algorithm>

#include "game/cloud/CloudConfig.h"
#include "game/cloud/CloudConstant.h"
#include "game/cloud/CloudPreferences.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/SyncCloudSystem.h"
#include "game/cloud/SyncFileOperationSystem.h"
#include "game/cloud/SyncQueues.h"
#include "game/core/D.h"

namespace CorvaneCommon::Cloud {

// No slots are made here; PopulateSaveSlotsArray is a separate call that needs the configuration,
// slot table and preferences in place.
void SaveSlotsSystem::Initialise() {}

// Looked up on each call and possibly null, so each caller tests the result.
SyncCloudSystem* SaveSlotsSystem::sync() const { return _service.GetSystem<SyncCloudSystem>(); }

void SaveSlotsSystem::PopulateSaveSlotsArray() {
    const CloudConfig* config = _service.GetComponentData<CloudConfig>();
    SaveSlotsData* map = _service.GetComponentData<SaveSlotsData>();
    const CloudPreferences* prefs = _service.GetComponentData<CloudPreferences>();
    if (!config || !map || !prefs) return;
    const int stored = prefs->GetInt(CloudConstant::NUMBER_OF_SAVE_SLOTS_KEY, config->defaultSaveSlotsSize);
    const int count = std::clamp(stored, CloudConfig::kMinSlots, CloudConfig::kMaxSlots);
    // Only a stored count is worth a warning; a configured default out of range is clamped
    // silently.
    if (stored != count && prefs->ContainsKey(CloudConstant::NUMBER_OF_SAVE_SLOTS_KEY))
        D::Warn("Cloud saves: a slot count of", stored, "is out of range; there are", count, "slots");
    // _saveSlots still holds the previous list, where position i is slot i + 1. Going from 5 slots
    // to 3 removes positions 3 and 4, which are slots 4 and 5. This has to happen before the list
    // is rebuilt below.
    for (std::size_t i = static_cast<std::size_t>(count); i < _saveSlots.size(); ++i)
        map->Remove(_saveSlots[i]->FirstId());
    for (int n = 1; n <= count; ++n) {
        const std::string first = SaveSlot::MakeId(n, 1);
        // A slot that already exists is kept as the same object, so its metadata and the pointers
        // others hold to it survive a change of capacity.
        if (map->Contains(first)) continue;
        auto slot = std::make_shared<SaveSlot>();
        for (int m = 1; m <= config->numberOfIdsPerSlot; ++m) slot->AddSaveSlotId(SaveSlot::MakeId(n, m));
        map->Add(first, slot);
    }
    // Both lists are rebuilt from the table in its order. Two slots of two ids give _allSlotsId
    // the order 1_1, 1_2, 2_1, 2_2 after the common prefix.
    _saveSlots.clear();
    _allSlotsId.clear();
    for (const auto& slot : map->ToArray()) {
        _saveSlots.push_back(slot);
        for (const std::string& id : slot->ToStringIds()) _allSlotsId.push_back(id);
    }
}

// The first id is what gets stored, because the slot table is keyed by it and
// LoadSlotsFromLocalStorage looks the slot up there. Passing null forgets the choice.
void SaveSlotsSystem::SetActiveSaveSlot(std::shared_ptr<ISaveSlot> saveSlot) {
    _activeSaveSlot = saveSlot;
    if (auto* prefs = _service.GetComponentData<CloudPreferences>()) {
        if (saveSlot) prefs->SetString(CloudConstant::ACTIVE_SLOT_KEY, saveSlot->FirstId());
        else prefs->DeleteKey(CloudConstant::ACTIVE_SLOT_KEY);
    }
    _service.SavePreferences();
}

// Searches all ids of each slot, whereas the slot table knows only first ids; the second file's id
// finds its slot here too.
std::shared_ptr<ISaveSlot> SaveSlotsSystem::GetSaveSlotFromId(const std::string& id) const {
    for (const auto& slot : _saveSlots)
        for (const auto& slotId : slot->Ids())
            if (slotId->Id() == id) return slot;
    return nullptr;
}

// Compares addresses, not contents, so a copy of a slot or a null pointer gives -1.
int SaveSlotsSystem::IndexOf(const ISaveSlot* saveSlot) const {
    for (std::size_t i = 0; i < _saveSlots.size(); ++i)
        if (_saveSlots[i].get() == saveSlot) return static_cast<int>(i);
    return -1;
}

void SaveSlotsSystem::SetSlotsCapacity(int size) {
    if (size == Count()) return;
    // The clamped number is stored, so the rebuild below reads a count within range and does not
    // warn.
    if (auto* prefs = _service.GetComponentData<CloudPreferences>())
        prefs->SetInt(CloudConstant::NUMBER_OF_SAVE_SLOTS_KEY,
                      std::clamp(size, CloudConfig::kMinSlots, CloudConfig::kMaxSlots));
    PopulateSaveSlotsArray();
}

void SaveSlotsSystem::LoadSlotsFromLocalStorage() {
    SyncCloudSystem* engine = sync();
    if (engine)
        for (const auto& slot : _saveSlots)
            for (const auto& id : slot->Ids()) {
                std::shared_ptr<CloudMetadata> meta;
                // An id whose file does not load keeps the metadata it had.
                if (engine->Load(id->Id(), meta)) id->SetMetadata(meta);
            }
    _activeSaveSlot = nullptr;
    const CloudPreferences* prefs = _service.GetComponentData<CloudPreferences>();
    const SaveSlotsData* map = _service.GetComponentData<SaveSlotsData>();
    if (prefs && map)
        if (auto active = prefs->GetString(CloudConstant::ACTIVE_SLOT_KEY, std::nullopt))
            _activeSaveSlot = map->GetSaveSlot(*active);
    if (_activeSaveSlot) return;
    // Set together with _activeSaveSlot, so it holds a value whenever the comparison below reads
    // it.
    std::optional<std::int64_t> best;
    for (const auto& slot : _saveSlots) {
        if (slot->IsEmpty()) continue;
        // A slot whose time stamp does not read ranks as the oldest.
        const std::int64_t stamp = slot->FirstMetadata()->GetDateTime().value_or(INT64_MIN);
        // The first filled slot is taken whatever its stamp, so one with an unreadable stamp can
        // still win when it is alone. Ties keep the earlier slot: stamps 50, 90, 90 choose the
        // second.
        if (!_activeSaveSlot || stamp > *best) {
            _activeSaveSlot = slot;
            best = stamp;
        }
    }
}

void SaveSlotsSystem::SyncSlots(SyncResponse callback) {
    SyncCloudSystem* engine = sync();
    if (!engine) {
        if (callback) callback(ResultCode::Failure, {});
        return;
    }
    engine->InternalDownloadAll(_allSlotsId, [this, callback](ResultCode r, const std::vector<std::string>& ids) {
        // Slots are reloaded before the callback, whatever the result, so the caller sees the new
        // metadata and active slot. The lambda holds a bare this, so the system has to outlive the
        // request.
        LoadSlotsFromLocalStorage();
        if (callback) callback(r, ids);
    });
}

// The pointer belongs to the slot and is valid only while the slot keeps that id.
ISaveSlotId* SaveSlotsSystem::IdAt(const ISaveSlot& saveSlot, int index) const {
    if (index < 0 || index >= saveSlot.Count()) return nullptr;
    return saveSlot.Ids()[static_cast<std::size_t>(index)].get();
}

std::optional<Bytes> SaveSlotsSystem::GetData(const ISaveSlot& saveSlot, int index) {
    ISaveSlotId* id = IdAt(saveSlot, index);
    SyncCloudSystem* engine = sync();
    // Emptiness is judged by the first id, so without metadata there, no index gives data.
    if (saveSlot.IsEmpty() || !id || !engine) return std::nullopt;
    std::shared_ptr<CloudMetadata> meta;
    Bytes data;
    if (!engine->Load(id->Id(), meta, data)) return std::nullopt;
    return data;
}

bool SaveSlotsSystem::Save(const ISaveSlot& saveSlot, std::shared_ptr<CloudMetadata> metadata, const Bytes& data,
                           int index, SyncResponse callback, bool saveLocallyOnly) {
    ISaveSlotId* id = IdAt(saveSlot, index);
    SyncCloudSystem* engine = sync();
    if (!id || !engine) {
        D::Error("Cloud saves: the slot has no id", index, "; nothing is saved");
        if (callback) callback(ResultCode::Failure, {});
        return false;
    }
    // The caller's metadata wins, then what the id already has, then a new record. Keeping the
    // id's own record lets repeated saves carry the same metadata forward.
    if (!metadata) metadata = id->Metadata();
    if (!metadata) metadata = CloudMetadata::Create();
    // Set before the engine is called, so a callback that runs during the save already finds it on
    // the slot.
    id->SetMetadata(metadata);
    return engine->Save(id->Id(), *metadata, data, std::move(callback), saveLocallyOnly);
}

void SaveSlotsSystem::Delete(const ISaveSlot& saveSlot, SyncResponse callback) {
    for (const auto& id : saveSlot.Ids()) id->SetMetadata(nullptr);
    // Each id is a request of its own with a copy of the callback: a slot with three ids passes it
    // on three times, so a caller must not take the first answer for the whole slot.
    if (SyncCloudSystem* engine = sync())
        for (const auto& id : saveSlot.Ids()) engine->Delete(id->Id(), callback);
}

void SaveSlotsSystem::DeleteWithIndex(const ISaveSlot& saveSlot, int index, SyncResponse callback) {
    ISaveSlotId* id = IdAt(saveSlot, index);
    if (!id) return;
    // At index 0 this empties the whole slot, since a slot is judged by its first id.
    id->SetMetadata(nullptr);
    if (SyncCloudSystem* engine = sync()) engine->Delete(id->Id(), std::move(callback));
}

void SaveSlotsSystem::FetchFromCloud(const ISaveSlot& saveSlot, int index, SyncResponse callback) {
    ISaveSlotId* id = IdAt(saveSlot, index);
    SyncCloudSystem* engine = sync();
    // The id joins the download system's queue; the metadata on the slot is not touched here.
    if (id && engine && engine->DownloadSystem()) engine->DownloadSystem()->AddId(id->Id(), std::move(callback));
}

bool SaveSlotsSystem::GetSlotDataFromCache(const ISaveSlot& saveSlot, int index,
                                           std::shared_ptr<CloudMetadata>& cloudMetadata, Bytes& cloudData) {
    ISaveSlotId* id = IdAt(saveSlot, index);
    auto* files = _service.GetSystem<SyncFileOperationSystem>();
    return id && files && files->GetConflictFromCacheRaw(id->Id(), cloudMetadata, cloudData);
}

// Looks at each id until one conflicts, while SlotHasConflicts asks about the first only. If just
// the second file conflicts, this gives true and that gives false.
bool SaveSlotsSystem::IsAnyIdInSlotHasConflicts(const ISaveSlot& saveSlot) {
    for (const auto& id : saveSlot.Ids())
        if (IdHasConflicts(id->Id())) return true;
    return false;
}

bool SaveSlotsSystem::IdHasConflicts(const std::string& id) {
    auto* files = _service.GetSystem<SyncFileOperationSystem>();
    return files && files->HasConflict(id);
}

bool SaveSlotsSystem::SlotHasConflicts(const ISaveSlot& saveSlot) {
    // The count is tested first because a slot without ids has an empty string as its first id.
    return saveSlot.Count() > 0 && IdHasConflicts(saveSlot.FirstId());
}

bool SaveSlotsSystem::GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& localMetadata,
                                  Bytes& localData, std::shared_ptr<CloudMetadata>& cloudMetadata, Bytes& cloudData) {
    auto* files = _service.GetSystem<SyncFileOperationSystem>();
    return files && files->GetConflict(id, localMetadata, localData, cloudMetadata, cloudData);
}

// Gives only the cloud side of the conflict; the longer overload gives the local side as well.
bool SaveSlotsSystem::GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& cloudMetadata,
                                  Bytes& cloudData) {
    auto* files = _service.GetSystem<SyncFileOperationSystem>();
    return files && files->GetConflictFromCache(id, cloudMetadata, cloudData);
}

void SaveSlotsSystem::ResolveWithMerge(const ISaveSlot& saveSlot, int index, std::shared_ptr<CloudMetadata> metadata,
                                       const Bytes& localData, SyncResponse resolveCallback) {
    ISaveSlotId* id = IdAt(saveSlot, index);
    if (!id) {
        if (resolveCallback) resolveCallback(ResultCode::Failure, {});
        return;
    }
    // The id's own metadata is used here because the overload by id cannot see the slot and would
    // create a new record.
    if (!metadata) metadata = id->Metadata() ? id->Metadata() : CloudMetadata::Create();
    id->SetMetadata(metadata);
    ResolveWithMerge(id->Id(), metadata, localData, std::move(resolveCallback));
}

// Works without a slot, so no slot's metadata is updated here; the overload above does that before
// calling this one.
void SaveSlotsSystem::ResolveWithMerge(const std::string& id, std::shared_ptr<CloudMetadata> metadata,
                                       const Bytes& data, SyncResponse resolveCallback) {
    SyncCloudSystem* engine = sync();
    if (!metadata) metadata = CloudMetadata::Create();
    if (engine) engine->ResolveWithMerge(id, *metadata, data, std::move(resolveCallback));
    else if (resolveCallback) resolveCallback(ResultCode::Failure, {id});
}

void SaveSlotsSystem::ResolveWithLocal(const std::string& id, SyncResponse resolveCallback) {
    if (SyncCloudSystem* engine = sync()) engine->ResolveWithLocal(id, std::move(resolveCallback));
}

void SaveSlotsSystem::ResolveWithCloud(const std::string& id, SyncResponse resolveCallback) {
    if (SyncCloudSystem* engine = sync()) engine->ResolveWithCloud(id, std::move(resolveCallback));
}

CallbackList<const std::string&>& SaveSlotsSystem::OnConflict() {
    SyncCloudSystem* engine = sync();
    // The member list stands in when there is no engine, so a reference can be returned either
    // way. Callbacks are not carried from one list to the other, so subscribe once the engine
    // exists.
    return engine ? engine->OnConflict() : _noConflicts;
}

} // namespace CorvaneCommon::Cloud
