/*
 * Binds to the cloud slot when it can and moves one record of keys between memory and that slot.
 * Synchronise fills an empty record through Load or hands a filled one to Write. Conflicts arrive
 * through the handler that TryBind adds, which leads to OnConflict and ends in the same Write;
 * _inConflictHandler tells Write which of the two routes it is on.
 */
#include "game/prefs/SharedStorageVelmora.h"

#include <stdexcept>
#include <vector>

#include "game/core/D.h"
#include "game/prefs/SharedPlayerPrefs.h"

using CorvaneCommon::Cloud::CloudService;
using CorvaneCommon::Cloud::ISaveSlotSystem;
using CorvaneCommon::Cloud::CloudMetadata;

namespace {
std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
} // namespace

SharedStorageVelmora::SharedStorageVelmora() { TryBind(); }

SharedStorageVelmora::~SharedStorageVelmora() {
    // The handler captures this, so it has to leave the event before the object is gone.
    if (_saveSlotsSystem && _cloudService) _saveSlotsSystem->OnConflict().Remove(this);
}

bool SharedStorageVelmora::bound() const { return _cloudService && _saveSlotsSystem && _saveSlot; }

// The members are set only once the service, the system and a slot have all been found, so a
// failed try changes nothing and can be repeated. The early return keeps the handler from being
// added twice.
bool SharedStorageVelmora::TryBind() {
    if (bound()) return true;
    if (!CloudService::IsValid()) return false;
    CloudService* service = CloudService::Instance();
    ISaveSlotSystem* system = service->GetSaveSlots();
    if (!system || system->SaveSlots().empty()) return false;
    _cloudService = service;
    _saveSlotsSystem = system;
    _saveSlot = system->SaveSlots().front();
    system->OnConflict().Add(this, [this](const std::string& id) { OnConflict(id); });
    // Keys written before the service existed meet what the slot already holds.
    if (_data.count() > 0) {
        if (auto bytes = _saveSlotsSystem->GetData(*_saveSlot, 0); bytes && !bytes->empty()) {
            StorageData stored;
            try {
                stored.Overwrite(AsText(*bytes));
                _data.MergeFrom(stored);
            } catch (const std::exception& e) {
                D::Error("The shared store in the cloud slot is damaged (", e.what(), "); the keys in memory are kept");
            }
        }
    }
    return true;
}

void SharedStorageVelmora::Synchronise(bool save) {
    TryBind();
    // An empty record is loaded even when save is true, so a Synchronise right after Reset reads
    // the slot and does not overwrite it with nothing.
    if (_data.count() == 0) Load();
    else if (save) Write();
}

void SharedStorageVelmora::Reset() {
    _data._intValues.Clear();
    _data._stringValues.Clear();
}

void SharedStorageVelmora::Load() {
    if (!bound()) return;
    auto bytes = _saveSlotsSystem->GetData(*_saveSlot, 0);
    if (!bytes || bytes->empty()) return;
    try {
        _data.Overwrite(AsText(*bytes));
    } catch (const std::exception& e) {
        D::Error("The shared store in the cloud slot is damaged (", e.what(), "); it is not loaded");
    }
}

// Needs a bound store. The copy is parsed apart from _data, so when Overwrite throws the record is
// unchanged and the caller decides how to go on: Write resolves with the local keys, OnConflict
// leaves the conflict alone.
bool SharedStorageVelmora::MergeCloudCopy(const std::string& fileId) {
    std::shared_ptr<CloudMetadata> cloudMetadata;
    std::vector<std::uint8_t> cloudData;
    if (!_saveSlotsSystem->GetConflict(fileId, cloudMetadata, cloudData)) return false;
    const std::string text = AsText(cloudData);
    if (text.empty()) return false;
    StorageData remote;
    remote.Overwrite(text); // throws for a damaged copy
    _data.MergeFrom(remote);
    return true;
}

void SharedStorageVelmora::Write() {
    if (!CloudService::IsValid()) return;
    if (!TryBind()) return;
    try {
        if (_saveSlotsSystem->SlotHasConflicts(*_saveSlot)) {
            if (!_inConflictHandler) {
                // Nothing has merged the waiting cloud copy yet: merge it now, so
                // the resolution below keeps the cloud's keys as well as ours.
                try {
                    MergeCloudCopy(_saveSlot->FirstId());
                } catch (const std::exception& e) {
                    D::Error("The cloud copy of the shared store is damaged (", e.what(), "); the local keys resolve the conflict");
                }
            }
            // Serialised after the merge above, or the resolution would lack the keys it brought
            // in.
            const std::string text = _data.ToText(true);
            const std::vector<std::uint8_t> bytes(text.begin(), text.end());
            _saveSlotsSystem->ResolveWithMerge(*_saveSlot, 0, _saveSlot->FirstMetadata(), bytes,
                                               [](CorvaneCommon::Cloud::ResultCode, const std::vector<std::string>&) {});
        } else {
            const std::string text = _data.ToText(true);
            const std::vector<std::uint8_t> bytes(text.begin(), text.end());
            _saveSlotsSystem->Save(*_saveSlot, bytes, 0, nullptr, false);
        }
    } catch (const std::exception& e) {
        D::Error(e.what());
    }
}

// The function-local static is built at the first call, so another library can assign the hook
// while it loads, whatever the order of static initialisation.
std::function<void()>& SharedStorageVelmora::reloadAfterMerge() {
    static std::function<void()> hook;
    return hook;
}

void SharedStorageVelmora::OnConflict(const std::string& fileId) {
    if (!bound()) return;
    // Only the slot's own file holds the shared store; another file's content is not ours to merge.
    if (_saveSlot->Count() == 0 || fileId != _saveSlot->FirstId()) return;
    // Write below sees the flag and does not merge the same copy again.
    _inConflictHandler = true;
    try {
        if (MergeCloudCopy(fileId)) {
            SharedPlayerPrefs::Sync();
            // Calling an empty std::function throws, which would skip the Write, so the hook is
            // tested first.
            if (reloadAfterMerge()) reloadAfterMerge()();
            Write();
        }
    } catch (const std::exception& e) {
        D::Error("The cloud copy of the shared store is damaged (", e.what(), "); the conflict stays unresolved");
    }
    _inConflictHandler = false;
}
