/*
 * Keeps metadata on the ids rather than on the slot, so a slot answers for its emptiness, first id
 * and first metadata by asking its first id. Callers work through ISaveSlotId and ISaveSlot, which
 * SaveSlotId and SaveSlot implement. A SaveSlot starts without ids and is filled through
 * AddSaveSlotId before SaveSlotsData files it under its first id.
 */
#pragma once
// A save slot: an ordered list of file ids "SaveSlot{N}_{M}", each with the
// metadata of its last known local file.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/cloud/CloudMetadata.h"
#include "game/cloud/Ecs.h"

namespace CorvaneCommon::Cloud {

class CloudService;

class ISaveSlotId {
public:
    virtual ~ISaveSlotId() = default;
    virtual const std::string& Id() const = 0;
    virtual std::shared_ptr<CloudMetadata> Metadata() const = 0;
    virtual void SetMetadata(std::shared_ptr<CloudMetadata> metadata) = 0;
    // A null pointer is the only mark of an empty id; metadata with default values still counts as
    // present.
    bool IsEmpty() const { return Metadata() == nullptr; }
    // The local file the service lists for the id; empty when none.
    virtual std::string Path() const = 0;
};

class SaveSlotId : public ISaveSlotId {
public:
    explicit SaveSlotId(std::string id) : _id(std::move(id)) {}
    const std::string& Id() const override { return _id; }
    std::shared_ptr<CloudMetadata> Metadata() const override { return _metadata; }
    // The pointer is shared, so later changes to the object by its other holders show up here too.
    void SetMetadata(std::shared_ptr<CloudMetadata> metadata) override { _metadata = std::move(metadata); }
    std::string Path() const override;

private:
    std::string _id;
    std::shared_ptr<CloudMetadata> _metadata;
};

class ISaveSlot {
public:
    virtual ~ISaveSlot() = default;
    // Empty exactly when its first id has no metadata.
    virtual bool IsEmpty() const = 0;
    // The list is const but the ids in it are not: metadata can be changed through a const slot,
    // and SaveSlotsSystem does so.
    virtual const std::vector<std::shared_ptr<ISaveSlotId>>& Ids() const = 0;
    virtual std::string FirstId() const = 0;
    virtual std::shared_ptr<CloudMetadata> FirstMetadata() const = 0;
    virtual void SetFirstMetadata(std::shared_ptr<CloudMetadata> metadata) = 0;
    virtual int Count() const = 0;
};

class SaveSlot : public ISaveSlot {
public:
    // "SaveSlot" + slot number + "_" + id number, both from 1.
    static std::string MakeId(int slotNumber, int idNumber);

    // A slot without ids is empty as well, which also keeps front() from being called on an empty
    // vector.
    bool IsEmpty() const override { return _ids.empty() || _ids.front()->IsEmpty(); }
    const std::vector<std::shared_ptr<ISaveSlotId>>& Ids() const override { return _ids; }
    std::string FirstId() const override { return _ids.empty() ? std::string() : _ids.front()->Id(); }
    std::shared_ptr<CloudMetadata> FirstMetadata() const override {
        return _ids.empty() ? nullptr : _ids.front()->Metadata();
    }
    void SetFirstMetadata(std::shared_ptr<CloudMetadata> metadata) override {
        if (!_ids.empty()) _ids.front()->SetMetadata(std::move(metadata));
    }
    int Count() const override { return static_cast<int>(_ids.size()); }

    // Only the metadata goes. The ids stay, so Count and FirstId are unchanged and the slot can be
    // filled again.
    void Reset() {
        for (auto& id : _ids) id->SetMetadata(nullptr);
    }
    void ResetWithIndex(int index) {
        // Clearing index 0 makes the whole slot read as empty, whatever the other ids hold; an
        // index out of range does nothing.
        if (index >= 0 && index < Count()) _ids[static_cast<std::size_t>(index)]->SetMetadata(nullptr);
    }
    std::shared_ptr<ISaveSlotId> AddSaveSlotId(const std::string& id) {
        // Ids are appended without a check for duplicates, and the first one added becomes the
        // slot's first id.
        _ids.push_back(std::make_shared<SaveSlotId>(id));
        return _ids.back();
    }
    std::vector<std::string> ToStringIds() const {
        std::vector<std::string> out;
        for (const auto& id : _ids) out.push_back(id->Id());
        return out;
    }

private:
    std::vector<std::shared_ptr<ISaveSlotId>> _ids;
};

// The slots by first id, in insertion order.
class SaveSlotsData : public IComponentData {
public:
    void Add(const std::string& id, std::shared_ptr<SaveSlot> slot);
    void Remove(const std::string& id);
    bool Contains(const std::string& id) const { return _index.count(id) > 0; }
    std::shared_ptr<SaveSlot> GetSaveSlot(const std::string& id) const;
    int Count() const { return static_cast<int>(_order.size()); }
    std::vector<std::shared_ptr<SaveSlot>> ToArray() const;
    void Reset() override {
        _order.clear();
        _index.clear();
    }

private:
    std::vector<std::pair<std::string, std::shared_ptr<SaveSlot>>> _order;
    // Position of each first id in _order; every change to one has to reach the other.
    std::map<std::string, std::size_t> _index;
};

} // namespace CorvaneCommon::Cloud
