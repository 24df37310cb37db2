#pragma once
// The shared store kept as pretty-printed JSON in file 0 of the first save
// slot of the cloud save service, so that the cloud sync carries it to the
// player's blob store.
//
// The record in memory is the working copy: Synchronise fills it from the
// slot while it is empty and otherwise, when asked to save, writes it back.
// Reset empties it (the slot is untouched) so the next Synchronise refills it.
//
// The store binds to the service, its slot system and slot 0 as soon as they
// exist: at construction, or at any later Synchronise. Keys written before
// that are kept and merged with what the slot holds when it binds (see
// SharedStorageData::MergeFrom), so nothing written early is dropped.
//
// A conflict reported by the slot system (a cloud copy of the slot's file
// that differs) is merged into the record, brought into the device store and
// the catalogue, and written back as the resolution. A write that finds a
// conflict still waiting merges the cloud copy first, so a plain save never
// resolves a conflict by dropping the cloud's keys.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/SaveSlot.h"
#include "game/cloud/ISaveSlotSystem.h"
#include "game/prefs/SharedStorageRecord.h"

class SharedStorageVelmora : public SharedStorageRecord {
public:
    SharedStorageVelmora();
    ~SharedStorageVelmora() override;
    SharedStorageVelmora(const SharedStorageVelmora&) = delete;
    SharedStorageVelmora& operator=(const SharedStorageVelmora&) = delete;

    void Synchronise(bool save) override;
    void Reset() override;

    // Whether the store holds the service's first slot.
    bool bound() const;

    // Called by the slot system with the id of a conflicted file.
    void OnConflict(const std::string& fileId);

    // Brings a merged store into the catalogue. The user-data controller,
    // whose library sits above this one, installs it when its library loads.
    static std::function<void()>& reloadAfterMerge();

private:
    // Takes the service, its slot system and slot 0 when they all exist.
    bool TryBind();
    void Load();
    void Write();
    // Merges the waiting cloud copy of the slot's file into the record;
    // false when there is none that can be read.
    bool MergeCloudCopy(const std::string& fileId);

    eng::Ref<CorvaneCommon::Cloud::CloudService> _cloudService;
    CorvaneCommon::Cloud::ISaveSlotSystem* _saveSlotsSystem = nullptr;
    std::shared_ptr<CorvaneCommon::Cloud::ISaveSlot> _saveSlot;
    bool _inConflictHandler = false;
};
