// The cloud model over the blob-store back end: once over the local store
// (two devices, each with a store of its own on one shared folder, so their
// conflicts are the store's own), once over the scripted store injecting
// faults: error codes, conflicts, reads without bytes or with corrupt bytes,
// duplicate, late, reordered and hung answers.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

#include "engine/platform/LocalBlobStore.h"
#include "engine/platform/ScriptedBlobStore.h"
#include "game/velmora/VelmoraSystem.h"
#include "tests/game/cloud/CloudModel.h"
#include "tests/game/velmora/VelmoraRig.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace cloudtest;
using CorvaneCommon::Cloud::VelmoraGames::VelmoraConfig;
using CorvaneCommon::Cloud::VelmoraGames::VelmoraSystem;

enum class Op { Write, Read, Delete, List, Resolve };

// Forwards to a store and counts, per generation (a reset starts the next),
// the requests whose completion has not run yet; `before` sees each request
// before the store does.
class TrackedStore final : public eng::IBlobStore {
public:
    using Before = std::function<void(Op, const std::string& player, const std::string& name)>;
    TrackedStore(std::shared_ptr<eng::IBlobStore> inner, Before before = {})
        : _before(std::move(before)), _inner(std::move(inner)) {}

    void Write(const std::string& player, const std::string& name, eng::BlobBytes bytes,
               eng::BlobCompletion done) override {
        Announce(Op::Write, player, name);
        _inner->Write(player, name, std::move(bytes), Track(std::move(done)));
    }
    void Read(const std::string& player, const std::string& name, eng::BlobCompletion done) override {
        Announce(Op::Read, player, name);
        _inner->Read(player, name, Track(std::move(done)));
    }
    void Delete(const std::string& player, const std::string& name, eng::BlobCompletion done) override {
        Announce(Op::Delete, player, name);
        _inner->Delete(player, name, Track(std::move(done)));
    }
    void List(const std::string& player, eng::BlobCompletion done) override {
        Announce(Op::List, player, "");
        _inner->List(player, Track(std::move(done)));
    }
    void ResolveKeepLocal(const std::string& player, const std::string& name, eng::BlobCompletion done) override {
        Announce(Op::Resolve, player, name);
        _inner->ResolveKeepLocal(player, name, Track(std::move(done)));
    }

    void NextGeneration() {
        std::lock_guard lock(_mutex);
        ++_generation;
    }
    std::uint64_t generation() const {
        std::lock_guard lock(_mutex);
        return _generation;
    }
    int Open() const {
        std::lock_guard lock(_mutex);
        const auto it = _open.find(_generation);
        return it == _open.end() ? 0 : it->second;
    }
    // Waits until every request of every generation has been answered.
    void WaitAnswered() {
        std::unique_lock lock(_mutex);
        _answered.wait(lock, [this] {
            for (const auto& [generation, open] : _open)
                if (open > 0) return false;
            return true;
        });
    }

private:
    void Announce(Op op, const std::string& player, const std::string& name) {
        if (_before) _before(op, player, name);
    }
    eng::BlobCompletion Track(eng::BlobCompletion done) {
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(_mutex);
            generation = _generation;
            ++_open[generation];
        }
        auto once = std::make_shared<std::atomic<bool>>(false);
        return [this, generation, once, done = std::move(done)](eng::BlobResult result) {
            if (done) done(std::move(result));
            if (once->exchange(true)) return;  // a duplicate answer
            std::lock_guard lock(_mutex);
            --_open[generation];
            _answered.notify_all();
        };
    }

    Before _before;
    mutable std::mutex _mutex;
    std::condition_variable _answered;
    std::uint64_t _generation = 0;
    std::map<std::uint64_t, int> _open;
    std::shared_ptr<eng::IBlobStore> _inner;  // last: its answers in flight still find the counts
};

class BlobBackend : public ModelBackend {
public:
    BlobBackend() { _sdk = UseScriptedService({"player-a", "A", "en-US", ""}); }

    std::shared_ptr<CloudConfig> Config(int device) override {
        _device = device;
        auto config = std::make_shared<CloudConfig>();
        auto velmora = std::make_shared<VelmoraConfig>();
        velmora->blobStore = Store(device);
        config->platformConfig = velmora;
        return config;
    }
    // Signed in before the slots load: the account folder is the player's.
    void Started(CloudService& service) override {
        service.Authenticate(nullptr);
        _sdk->Update();
        ASSERT_EQ(service.AccountId(), "player-a");
    }
    bool Idle(CloudService& service) override {
        auto* system = dynamic_cast<VelmoraSystem*>(service.GetSystem<BaseCloudSystem>());
        // Counted before queued: a request answered has its record in the queue already.
        return Tracked(_device).Open() == 0 && system->QueuedRecords() == 0;
    }
    void Reset() override {
        for (int d = 0; d < 2; ++d) Tracked(d).NextGeneration();
    }

protected:
    virtual std::shared_ptr<TrackedStore> Store(int device) = 0;
    TrackedStore& Tracked(int device) { return *Store(device); }

    std::shared_ptr<eng::ScriptedSubscriptionService> _sdk;
    int _device = 0;
};

// Two devices on one folder; every answer is in before the next frame runs.
class LocalBackend : public BlobBackend {
public:
    LocalBackend() : _root("velmora-model") {
        for (auto& store : _stores) store = std::make_shared<TrackedStore>(std::make_shared<eng::LocalBlobStore>(_root.path()));
    }
    ~LocalBackend() override {
        for (auto& store : _stores) store->WaitAnswered();
    }
    void StopFaults() override {}
    void BeforeFrame(std::mt19937&) override { _stores[_device]->WaitAnswered(); }
    bool Idle(CloudService& service) override {
        _stores[_device]->WaitAnswered();
        return BlobBackend::Idle(service);
    }
    std::vector<std::uint8_t> Cloud(CloudService& service, const std::string& id) override {
        const fs::path blob = _root.path() / service.AccountId() / id;
        if (!eng::Files::Exists(blob)) return {};
        return eng::Files::ReadBytes(blob).value_or(std::vector<std::uint8_t>{});
    }

protected:
    std::shared_ptr<TrackedStore> Store(int device) override { return _stores[device]; }

private:
    TempFolder _root;
    std::shared_ptr<TrackedStore> _stores[2];
};

// One scripted store for both devices; before each request a fault is drawn.
class FaultBackend : public BlobBackend {
public:
    explicit FaultBackend(std::uint32_t seed) : _random(seed * 7919u + 1) {
        _tracked = std::make_shared<TrackedStore>(_store, [this](Op op, const std::string& player, const std::string& name) {
            Draw(op, player, name);
        });
    }
    void StopFaults() override { _faults = false; }
    void BeforeFrame(std::mt19937& random) override {
        const auto pick = random() % 10;
        if (pick < 5) _store->ReleaseAll();
        else if (pick < 7) _store->ReleaseAllReversed();
        // otherwise the answers are late by a frame
        if (!_faults) _store->ReleaseAll();
    }
    bool Stuck() override { return _hung.count(_tracked->generation()) > 0; }
    std::vector<std::uint8_t> Cloud(CloudService& service, const std::string& id) override {
        const auto blobs = _store->blobs(service.AccountId());
        const auto it = blobs.find(id);
        return it == blobs.end() ? std::vector<std::uint8_t>{} : it->second;
    }

protected:
    std::shared_ptr<TrackedStore> Store(int) override { return _tracked; }

private:
    void Draw(Op op, const std::string& player, const std::string& name) {
        if (!_faults) return;
        static constexpr int codes[] = {eng::BlobErrorCode::NameNotFound, eng::BlobErrorCode::LimitExceeded,
                                        eng::BlobErrorCode::SizeLimitExceeded, eng::BlobErrorCode::NameInvalid, -7};
        using Kind = eng::BlobFault::Kind;
        const auto pick = _random() % 100;
        if (pick < 8) {
            _store->Script({Kind::Error, codes[_random() % 5], {}});
        } else if (pick < 13) {
            _store->Script({Kind::Duplicate, 0, {}});
        } else if (pick < 17 && (op == Op::Write || op == Op::Read)) {
            // The other version is what the store holds now, as another device left it.
            const auto blobs = _store->blobs(player);
            const auto it = blobs.find(name);
            if (it != blobs.end()) _store->Script({Kind::Conflict, 0, it->second});
        } else if (pick < 20 && op == Op::Read) {
            _store->Script({Kind::NoBytes, 0, {}});
        } else if (pick < 23 && op == Op::Read) {
            _store->Script({Kind::CorruptBytes, 0, {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}});
        } else if (pick < 24) {
            _store->Script({Kind::Hang, 0, {}});
            _hung.insert(_tracked->generation());
        }
    }

    std::mt19937 _random;
    bool _faults = true;
    std::set<std::uint64_t> _hung;
    std::shared_ptr<eng::ScriptedBlobStore> _store = std::make_shared<eng::ScriptedBlobStore>();
    std::shared_ptr<TrackedStore> _tracked;
};

class VelmoraModelTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(VelmoraModelTest, RandomRunsOverTheLocalStoreSettleWithNothingLost) {
    LocalBackend backend;
    RunModel(backend, GetParam());
}

TEST_P(VelmoraModelTest, RandomRunsOverInjectedStoreFaultsSettleWithNothingLost) {
    FaultBackend backend(GetParam());
    RunModel(backend, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, VelmoraModelTest, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
