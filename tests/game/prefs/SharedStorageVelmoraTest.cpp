// The shared store in the cloud service's first save slot: loading, writing,
// binding to a service that arrives late, and conflicts with a cloud copy,
// where nothing either side holds may be lost.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/ISaveSlotSystem.h"
#include "game/cloud/SyncCloudSystem.h"
#include "tests/support/CloudCopy.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/prefs/SharedStorageData.h"
#include "game/prefs/SharedStorageVelmora.h"
#include "tests/support/DataFolder.h"

namespace {

using CorvaneCommon::Cloud::CloudService;
using CorvaneCommon::Cloud::ISaveSlotSystem;
using CorvaneCommon::Cloud::SyncCloudSystem;

// The tests put a real cloud service, with its save slots, behind the shared store and check what
// ends up in the first slot's file 0. Text is seeded into the slot as bytes, the store or the
// settings front is used, and the slot is read back as a record. Some tests use the store with no
// service, or create the service after the store, because binding late is part of its behaviour.
// The conflict tests let a differing cloud copy arrive and check that the merged record holds the
// keys of both sides before the conflict is resolved.
std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// The service is made by the tests that want it, not in SetUp, so that its absence and late
// arrival can be tested. Until MakeService has run, cloud is null and the slot helpers must not be
// called.
class SharedStorageVelmoraTest : public ::testing::Test {
protected:
    CloudService* MakeService() {
        cloud = eng::GameObject::Create("CloudService")->AddComponent<CloudService>();
        cloud->GetSaveSlots()->LoadSlotsFromLocalStorage();
        return cloud;
    }
    ISaveSlotSystem& slots() { return *cloud->GetSaveSlots(); }
    const CorvaneCommon::Cloud::ISaveSlot& slot() { return *slots().SaveSlots().front(); }

    // What the slot's file 0 holds, as a record.
    SharedStorageData InSlot() {
        // A slot without data gives an empty record. Damaged data makes Overwrite throw, so this
        // helper suits slots expected to hold a valid record.
        SharedStorageData record;
        auto bytes = slots().GetData(slot(), 0);
        if (bytes) record.Overwrite(std::string(bytes->begin(), bytes->end()));
        return record;
    }
    // This writes to the slot directly, bypassing the store. A failed ASSERT leaves this helper,
    // not the calling test.
    void PutInSlot(const std::string& json) { ASSERT_TRUE(slots().Save(slot(), Bytes(json), 0, nullptr, true)); }
    void PutCloudCopy(const std::string& json) {
        ASSERT_TRUE(ArrivesAsCloudCopy(*cloud, "SaveSlot1_1", json));
        // Confirms that the copy is waiting as a conflict; otherwise the merge tests could pass
        // with nothing to merge.
        ASSERT_TRUE(slots().SlotHasConflicts(slot()));
    }

    DataFolder data;
    CloudService* cloud = nullptr;
};

TEST_F(SharedStorageVelmoraTest, WithoutTheServiceItWorksInMemoryAndStoresNothing) {
    SharedStorageVelmora store;
    EXPECT_FALSE(store.bound());
    store.SetInt("a", 1);
    store.SetString("lastPlayedLevel", "Keep");
    store.Synchronise(true);
    store.Synchronise(false);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.count(), 2);
    // Both forms of Synchronise ran above, so neither one creates the save folder while unbound.
    EXPECT_FALSE(eng::Files::Exists(data.path() / "CloudSave"));
}

TEST_F(SharedStorageVelmoraTest, AnEmptyStoreLoadsTheSlotAndAFullOneWritesItPrettyPrinted) {
    MakeService();
    PutInSlot(R"({"_intValues":{"_keys":["a"],"_values":[4]},"_stringValues":{"_keys":[],"_values":[]}})");
    SharedStorageVelmora store;
    EXPECT_TRUE(store.bound());
    // The store is empty, so it loads even though it was not asked to save.
    store.Synchronise(false);
    EXPECT_EQ(store.GetInt("a"), 4);

    store.SetInt("b", 5);
    store.Synchronise(false); // not asked to save: nothing is written
    EXPECT_FALSE(InSlot()._intValues.ContainsKey("b"));
    store.Synchronise(true);
    auto bytes = slots().GetData(slot(), 0);
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_NE(text.find("\n"), std::string::npos);
    // The slot holds the pretty form; going through a record and back to compact text lets the
    // content be compared exactly. The loaded key "a" is kept next to the new "b".
    EXPECT_EQ(InSlot().ToText(false),
              R"({"_intValues":{"_keys":["a","b"],"_values":[4,5]},"_stringValues":{"_keys":[],"_values":[]}})");

    // Reset forgets the record; the next Synchronise refills it from the slot.
    store.Reset();
    EXPECT_EQ(store.count(), 0);
    store.Synchronise(false);
    EXPECT_EQ(store.GetInt("b"), 5);
}

TEST_F(SharedStorageVelmoraTest, AStoreUsedBeforeTheServiceExistsBindsOnceItDoes) {
    // A level scene opened directly: the shared store is made before any cloud service.
    SharedPlayerPrefs::SetInt("Keep_complete", 1);
    SharedPlayerPrefs::Save();
    EXPECT_FALSE(eng::Files::Exists(data.path() / "CloudSave"));

    MakeService();
    // The slot gets content the store has not seen. A store that already has keys would otherwise
    // write over it at the next save, so binding late has to merge first.
    PutInSlot(R"({"_intValues":{"_keys":["Spire_complete"],"_values":[1]}})");
    SharedPlayerPrefs::SetInt("Zen_complete", 1);
    SharedPlayerPrefs::Save();
    const SharedStorageData stored = InSlot();
    // The early key, the later key and what the slot already held are all there.
    EXPECT_EQ(stored._intValues.GetValue("Keep_complete"), 1);
    EXPECT_EQ(stored._intValues.GetValue("Zen_complete"), 1);
    EXPECT_EQ(stored._intValues.GetValue("Spire_complete"), 1);
}

TEST_F(SharedStorageVelmoraTest, AConflictMergesKeepingWhatEitherSideHolds) {
    MakeService();
    // The larger value wins (the rule the user-data controller installs).
    SharedPlayerPrefs::IntConflictDetected().Add(
        this, [](const std::string&, int mine, int theirs, int& resolved) { resolved = std::max(mine, theirs); });
    SharedPlayerPrefs::SetInt("a", 1);
    SharedPlayerPrefs::SetInt("b", 0);
    SharedPlayerPrefs::Save();
    PutCloudCopy(R"({"_intValues":{"_keys":["a","b","c"],"_values":[0,1,1]},)"
                 R"("_stringValues":{"_keys":["worldSelectHighlight"],"_values":["1.2"]}})");

    cloud->GetSystem<SyncCloudSystem>()->RaiseConflict("SaveSlot1_1"); // as the download's batch ends

    const SharedStorageData stored = InSlot();
    EXPECT_EQ(stored._intValues.GetValue("a"), 1);
    EXPECT_EQ(stored._intValues.GetValue("b"), 1);
    EXPECT_EQ(stored._intValues.GetValue("c"), 1);
    // Sync does not carry this text key to the device, so it can survive only by being merged into
    // the shared record itself.
    EXPECT_EQ(stored._stringValues.GetValue("worldSelectHighlight"), "1.2");
    EXPECT_FALSE(slots().SlotHasConflicts(slot())); // resolved
    EXPECT_EQ(eng::SettingsStore::GetInt("b"), 1);   // the larger value reached the device
    EXPECT_EQ(eng::SettingsStore::GetInt("c"), 1);
}

TEST_F(SharedStorageVelmoraTest, ASaveWhileAConflictWaitsMergesTheCloudCopyBeforeResolving) {
    MakeService();
    SharedPlayerPrefs::SetInt("a", 1);
    SharedPlayerPrefs::Save();
    PutCloudCopy(R"({"_intValues":{"_keys":["a","c"],"_values":[3,5]},)"
                 R"("_stringValues":{"_keys":["lastPlayedLevel"],"_values":["Spire"]}})");

    // No conflict is raised in this test; the save alone has to notice the waiting copy. Resolving
    // with the local record first would lose c and the text.
    SharedPlayerPrefs::SetInt("d", 2);
    SharedPlayerPrefs::Save();

    const SharedStorageData stored = InSlot();
    // This test installs no handler, and the cloud's 3 still replaces the local 1, so the value
    // comes from the store's own merge.
    EXPECT_EQ(stored._intValues.GetValue("a"), 3);
    EXPECT_EQ(stored._intValues.GetValue("c"), 5);
    EXPECT_EQ(stored._intValues.GetValue("d"), 2);
    EXPECT_EQ(stored._stringValues.GetValue("lastPlayedLevel"), "Spire");
    EXPECT_FALSE(slots().SlotHasConflicts(slot()));
}

TEST_F(SharedStorageVelmoraTest, ConflictsOfOtherFilesAndEmptyCopiesAreLeftAlone) {
    MakeService();
    SharedStorageVelmora store;
    store.SetInt("a", 1);
    ASSERT_TRUE(ArrivesAsCloudCopy(*cloud, "SaveSlot2_1", R"({"_intValues":{"_keys":["x"],"_values":[9]}})"));
    // The identifier names another slot's file, so the handler returns without merging x.
    store.OnConflict("SaveSlot2_1");
    EXPECT_FALSE(store.HasKey("x"));

    store.Synchronise(true);
    ASSERT_TRUE(ArrivesAsCloudCopy(*cloud, "SaveSlot1_1", ""));
    store.OnConflict("SaveSlot1_1");
    EXPECT_TRUE(slots().SlotHasConflicts(slot())); // an empty copy stops the handler
    // The key set at the start is still there: an empty copy does not clear the record.
    EXPECT_EQ(store.count(), 1);
}

TEST_F(SharedStorageVelmoraTest, ADamagedSlotIsReportedAndNotLoaded) {
    MakeService();
    // InSlot would throw on this text. The store instead logs the error and stays empty, so the
    // caller need not catch anything.
    PutInSlot("{\"_intValues\": [");
    eng::LogCapture log;
    SharedStorageVelmora store;
    store.Synchronise(false);
    EXPECT_EQ(store.count(), 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is damaged"));
}

} // namespace
