#pragma once
// Seeded random runs of two devices playing on one account against a cloud
// back end with faults: late, duplicate, reordered and failed answers,
// conflicts, and answers arriving after a reset. A merging player resolves
// conflicts by taking the larger value of every key. After every step:
// every callback has run at most once, nothing waits on a request that no
// one will answer, every mapped file reads, and nothing is written outside
// the account folder. Once the faults stop and everything settles, the
// cloud and both devices hold the same bytes for every slot, and no key of
// the merged slot ever went down.
//
// The back end is a parameter (ModelBackend): the model, its operations and
// its invariants are the same over every one.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SettingsStore.h"
#include "game/cloud/FileStorageData.h"
#include "game/cloud/SyncFile.h"
#include "game/cloud/SyncQueues.h"
#include "tests/game/cloud/CloudRig.h"
#include "tests/support/TempFolder.h"

namespace cloudtest {

namespace fs = std::filesystem;

// What the model needs of a back end.
class ModelBackend {
public:
    virtual ~ModelBackend() = default;
    // The configuration a device starts with (its platform part).
    virtual std::shared_ptr<CloudConfig> Config(int device) = 0;
    // Runs once the device's service is made, before it loads its slots.
    virtual void Started(CloudService&) {}
    // Faults stop (for good) so that everything can settle.
    virtual void StopFaults() = 0;
    // Before every frame: the answers that are due arrive.
    virtual void BeforeFrame(std::mt19937&) {}
    // No request of the current service is in flight that will still be answered.
    virtual bool Idle(CloudService& service) = 0;
    // Some request of the current service will never be answered: only a reset frees it.
    virtual bool Stuck() { return false; }
    // The service resets or its device stops: requests made before belong to the past.
    virtual void Reset() {}
    // The cloud's bytes of a slot (empty when it has none).
    virtual std::vector<std::uint8_t> Cloud(CloudService& service, const std::string& id) = 0;
};

using Progress = std::map<std::string, int>;

inline Progress Parse(const std::vector<std::uint8_t>& bytes) {
    Progress p;
    const auto j = nlohmann::json::parse(Text(bytes), nullptr, false);
    if (j.is_object())
        for (const auto& [k, v] : j.items())
            if (v.is_number_integer()) p[k] = v.get<int>();
    return p;
}
inline std::vector<std::uint8_t> Dump(const Progress& p) { return ToBytes(nlohmann::json(p).dump()); }

class Model {
public:
    Model(ModelBackend& backend, std::uint32_t seed)
        : _backend(backend), _random(seed),
          _stash("cloud-model") {
        Start(0);
    }

    void Step() {
        const int pick = Roll(100);
        if (pick < 30) Save();
        else if (pick < 45) Sync();
        else if (pick < 60) ResolveAll(false);
        else if (pick < 64) Delete();
        else if (pick < 67) Reset();
        else if (pick < 70) SwitchDevice();
        else if (pick < 73) _rig.service->BlockCloudRequests(Roll(2) == 0);
        else Frames(1 + Roll(15));
        Check();
    }

    // Faults stop; the devices take turns until they and the cloud agree.
    void Settle() {
        _backend.StopFaults();
        _rig.service->BlockCloudRequests(false);
        for (int round = 0; round < 12; ++round) {
            for (int d = 0; d < 2; ++d) {
                if (_device != d) SwitchDevice();
                _rig.service->BlockCloudRequests(false);
                // A request the faults left unanswered holds its queue until a reset.
                if (_backend.Stuck()) Reset();
                for (int pass = 0; pass < 3; ++pass) {
                    Sync();
                    ASSERT_TRUE(SettleFrames(2000));
                    ResolveAll(true);
                    ASSERT_TRUE(SettleFrames(2000));
                    Check();
                }
            }
            if (Agreed()) break;
        }
        ASSERT_TRUE(Agreed()) << Describe();
        std::shared_ptr<CloudMetadata> meta;
        std::vector<std::uint8_t> payload;
        ASSERT_TRUE(SyncFileReader::Decode(Cloud("SaveSlot1_1"), meta, &payload));
        const Progress merged = Parse(payload);
        for (const auto& [key, value] : _highest) EXPECT_EQ(merged.count(key) ? merged.at(key) : -1, value) << key;
        EXPECT_FALSE(_rig.sync().IsBusy());
        EXPECT_EQ(_rig.service->GetComponentData<Requests>()->Count(), 0u);
    }

private:
    int Roll(int n) { return static_cast<int>(_random() % static_cast<std::uint32_t>(n)); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            _backend.BeforeFrame(_random);
            _rig.Frames(1);
        }
    }
    // Frames until nothing waits for the cloud (at most `limit`).
    bool SettleFrames(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (!_rig.sync().IsBusy() && _backend.Idle(*_rig.service)) return true;
            Frames(1);
        }
        return false;
    }

    SyncResponse Once() {
        const std::size_t index = _calls.size();
        _calls.push_back(0);
        return [this, index](ResultCode, const std::vector<std::string>&) { ++_calls[index]; };
    }

    void Start(int device) {
        _device = device;
        CloudMetadata::SetThisDeviceIdentifier("device-" + std::to_string(device));
        auto config = _backend.Config(device);
        config->defaultSaveSlotsSize = 2;
        config->maxUploadLimit = 2;
        _rig.Make(config);
        _backend.Started(*_rig.service);
        _rig.slots().OnConflict().Add(this, [this](const std::string& id) { _conflicts.push_back(id); });
        _rig.slots().LoadSlotsFromLocalStorage();
    }
    void Reset() {
        _backend.Reset();
        _rig.service->ResetAndReinitialise();
    }

    // A restart on the other device: this one's files go aside, the other's come back; the cloud stays.
    void SwitchDevice() {
        const fs::path account = _rig.account();
        _backend.Reset();
        eng::World::Reset();
        Move(account, _stash.path() / std::to_string(_device));
        Move(_stash.path() / std::to_string(1 - _device), account);
        _conflicts.clear();
        Start(1 - _device);
    }
    static void Move(const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::create_directories(to, ec);
        for (const auto& entry : fs::recursive_directory_iterator(from, ec)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            if (name.find("_cloudCopy") != std::string::npos || name.find("_conflictCopy") != std::string::npos) continue;
            const fs::path target = to / fs::relative(entry.path(), from);
            fs::create_directories(target.parent_path(), ec);
            fs::rename(entry.path(), target, ec);
        }
    }

    std::vector<std::uint8_t> LocalBytes(const std::string& id) {
        const std::string path = _rig.service->GetComponentData<LocalStorageData>()->GetPath(id);
        return path.empty() ? std::vector<std::uint8_t>{} : eng::Files::ReadBytes(path).value_or(std::vector<std::uint8_t>{});
    }
    Progress LocalProgress(const std::string& id) {
        std::shared_ptr<CloudMetadata> meta;
        std::vector<std::uint8_t> data;
        return _rig.sync().Load(id, meta, data) ? Parse(data) : Progress{};
    }
    std::vector<std::uint8_t> Cloud(const std::string& id) { return _backend.Cloud(*_rig.service, id); }

    void Save() {
        const int slot = Roll(2);
        const std::string id = "SaveSlot" + std::to_string(slot + 1) + "_1";
        Progress p = LocalProgress(id);
        const std::string key = "k" + std::to_string(Roll(4));
        p[key] += 1 + Roll(3);
        if (slot == 0) _highest[key] = std::max(_highest[key], p[key]);
        _rig.slots().Save(*_rig.slots().SaveSlots()[static_cast<std::size_t>(slot)], Dump(p), 0, Once(), false);
    }
    void Sync() { _rig.slots().SyncSlots(Once()); }
    void Delete() { _rig.slots().Delete(*_rig.slots().SaveSlots()[1], Once()); }

    void ResolveAll(bool settling) {
        std::vector<std::string> ids = _rig.sync().GetConflictIds();
        for (const std::string& id : ids) {
            std::shared_ptr<CloudMetadata> lm, cm;
            std::vector<std::uint8_t> ld, cd;
            if (!_rig.slots().GetConflict(id, lm, ld, cm, cd)) continue;
            Progress merged = Parse(ld);
            for (const auto& [k, v] : Parse(cd)) merged[k] = std::max(merged[k], v);
            const bool mergeOnly = id == "SaveSlot1_1" || settling;
            const int how = mergeOnly ? 2 : Roll(3);
            if (how == 0) _rig.slots().ResolveWithLocal(id, Once());
            else if (how == 1 || merged == Parse(cd)) _rig.slots().ResolveWithCloud(id, Once());
            else _rig.slots().ResolveWithMerge(id, nullptr, Dump(merged), Once());
        }
        _conflicts.clear();
    }

    void Check() {
        for (std::size_t i = 0; i < _calls.size(); ++i) ASSERT_LE(_calls[i], 1) << "callback " << i << " ran twice";
        // Idle: no request left to answer, so no queue may wait for one and no id may stay locked.
        if (_backend.Idle(*_rig.service)) {
            EXPECT_EQ(_rig.service->GetComponentData<Requests>()->Count(), 0u);
            for (SyncBaseQueue* q : std::initializer_list<SyncBaseQueue*>{
                     _rig.service->GetSystem<SyncUploadSystem>(), _rig.service->GetSystem<SyncDownloadSystem>(),
                     _rig.service->GetSystem<SyncDeleteSystem>(), _rig.service->GetSystem<SyncResolveSystem>()})
                ASSERT_FALSE(q->IsExecuting());
        }
        for (FileStorageData* store : std::initializer_list<FileStorageData*>{
                 _rig.service->GetComponentData<LocalStorageData>(), _rig.service->GetComponentData<LocalCacheData>()})
            for (const std::string& id : store->GetIds()) {
                std::shared_ptr<CloudMetadata> meta;
                std::vector<std::uint8_t> data;
                ASSERT_TRUE(SyncFileReader::ReadFile(store->GetPath(id), meta, data)) << store->GetPath(id);
            }
        const fs::path account = _rig.account();
        for (const auto& entry : fs::recursive_directory_iterator(eng::Folders::PersistentDataPath())) {
            if (!entry.is_regular_file() || entry.path() == eng::SettingsStore::FilePath()) continue;
            const auto rel = fs::relative(entry.path(), account);
            ASSERT_FALSE(rel.empty() || *rel.begin() == "..") << entry.path() << " is outside " << account;
        }
        const Progress now = LocalProgress("SaveSlot1_1");
        for (const auto& [k, v] : _seen[_device]) ASSERT_GE(now.count(k) ? now.at(k) : 0, v) << k << " went down";
        _seen[_device] = now;
    }

    bool Agreed() {
        for (const std::string id : {"SaveSlot1_1", "SaveSlot2_1"}) {
            if (LocalBytes(id) != Cloud(id)) return false;
            if (!_rig.sync().GetConflictIds().empty()) return false;
        }
        // The other device too.
        for (const std::string id : {"SaveSlot1_1", "SaveSlot2_1"}) {
            const fs::path other = _stash.path() / std::to_string(1 - _device) / (id + ".sav");
            const auto bytes = eng::Files::Exists(other) ? eng::Files::ReadBytes(other).value_or(std::vector<std::uint8_t>{})
                                                         : std::vector<std::uint8_t>{};
            if (bytes != Cloud(id)) return false;
        }
        return true;
    }
    std::string Describe() {
        return "local " + Text(LocalBytes("SaveSlot1_1")) + " cloud " + Text(Cloud("SaveSlot1_1"));
    }

    ModelBackend& _backend;
    std::mt19937 _random;
    TempFolder _stash;
    CloudRig _rig;
    int _device = 0;
    std::vector<int> _calls;
    std::vector<std::string> _conflicts;
    std::map<std::string, int> _highest;
    Progress _seen[2];
};

// One seeded run: random steps, stopping at the first failure, then the settling.
inline void RunModel(ModelBackend& backend, std::uint32_t seed, int steps = 700) {
    Model model(backend, seed);
    for (int step = 0; step < steps; ++step) {
        model.Step();
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) {
            ADD_FAILURE() << "seed " << seed << " step " << step;
            return;
        }
    }
    model.Settle();
}

} // namespace cloudtest
