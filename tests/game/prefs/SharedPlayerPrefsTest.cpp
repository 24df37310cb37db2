// The front of the shared settings: writes to both stores, reads from the
// device store, and the key-by-key reconciliation through the conflict events.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/prefs/SharedStorageData.h"
#include "tests/game/prefs/MemoryStorage.h"
#include "tests/support/DataFolder.h"

namespace {

// These tests drive the static settings front against two stores at once: an in-memory shared
// store put in place by SetUp, and the device store reached directly through SettingsStore. A test
// seeds one side or both, calls the front, then reads each store on its own to see where a value
// went. Sync is the meeting point: it goes through the shared store's keys, raises a conflict
// event where the two sides differ, and writes the resolved value back to both. Handlers append
// what they were given to the fixture's list, so the order of calls can be checked too.
class SharedPlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { shared = InstallMemoryStorage(); }

    DataFolder data;
    MemoryStorage* shared = nullptr;
    std::vector<std::string> heard;
};

TEST_F(SharedPlayerPrefsTest, WritesReachBothStoresAndReadsComeFromTheDevice) {
    SharedPlayerPrefs::SetInt("a", 1);
    SharedPlayerPrefs::SetString("lastPlayedLevel", "Keep");
    EXPECT_EQ(SharedPlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(eng::SettingsStore::GetInt("a"), 1);
    EXPECT_EQ(shared->GetInt("a"), 1);
    EXPECT_EQ(shared->GetString("lastPlayedLevel"), "Keep");

    // Planted behind the front's back, this key shows that reads do not fall back to the shared
    // store: the front answers 0, its value for an absent key.
    shared->SetInt("onlyShared", 4);
    EXPECT_FALSE(SharedPlayerPrefs::HasKey("onlyShared"));
    EXPECT_EQ(SharedPlayerPrefs::GetInt("onlyShared"), 0);

    SharedPlayerPrefs::Save();
    EXPECT_EQ(shared->saves, 1);
    EXPECT_TRUE(std::filesystem::exists(eng::SettingsStore::FilePath()));
}

// Integers take the first indices and texts follow, so with two integers index 2 is text 0. An
// index past the end or below zero gives an empty key instead of failing.
TEST(SharedStorageDataTest, TheCombinedKeySequenceListsIntegersThenTexts) {
    SharedStorageData record;
    record._intValues.Set("a", 1);
    record._intValues.Set("b", 2);
    record._stringValues.Set("lastPlayedLevel", "Keep");
    EXPECT_EQ(record.count(), 3);
    EXPECT_EQ(record.GetKeyAtIndex(0), "a");
    EXPECT_EQ(record.GetKeyAtIndex(1), "b");
    EXPECT_EQ(record.GetKeyAtIndex(2), "lastPlayedLevel");
    EXPECT_EQ(record.GetKeyAtIndex(3), "");
    EXPECT_EQ(record.GetKeyAtIndex(-1), "");
}

TEST_F(SharedPlayerPrefsTest, SyncRaisesTheTextConflictWithMineAndTheirs) {
    shared->SetString("lastPlayedLevel", "Spire");
    // Setting the device store directly keeps the front from copying "Keep" into the shared store,
    // which would remove the difference under test.
    eng::SettingsStore::SetString("lastPlayedLevel", "Keep");
    SharedPlayerPrefs::StringConflictDetected().Add(
        this, [&](const std::string& key, const std::string& mine, const std::string& theirs, std::string& resolved) {
            // The resolved value arrives already set to the device's value, so a handler that
            // leaves it alone keeps "Keep".
            heard.push_back(key + " " + mine + " " + theirs + " " + resolved);
        });
    SharedPlayerPrefs::Sync();
    EXPECT_EQ(heard, std::vector<std::string>{"lastPlayedLevel Keep Spire Keep"});
    // The outcome (here the device's value) is written to both.
    EXPECT_EQ(shared->GetString("lastPlayedLevel"), "Keep");
    EXPECT_EQ(shared->synchronises, 1);
    EXPECT_EQ(shared->saves, 0); // Sync saves nothing
}

TEST_F(SharedPlayerPrefsTest, HandlersRunInOrderAndEachSeesTheResolvedValueBeforeIt) {
    // The device has no such key and counts as 0, hence "first 010": mine 0, theirs 1, resolved 0.
    shared->SetInt("Keep_complete", 1);
    SharedPlayerPrefs::IntConflictDetected().Add(this, [&](const std::string&, int mine, int theirs, int& resolved) {
        heard.push_back("first " + std::to_string(mine) + std::to_string(theirs) + std::to_string(resolved));
        resolved = 7;
    });
    // Its address serves as a second owner, so that removing the handlers of one owner leaves the
    // other's in place.
    int other = 0;
    SharedPlayerPrefs::IntConflictDetected().Add(&other, [&](const std::string&, int, int, int& resolved) {
        heard.push_back("second " + std::to_string(resolved));
        resolved += 1;
    });
    SharedPlayerPrefs::Sync();
    EXPECT_EQ(heard, (std::vector<std::string>{"first 010", "second 7"}));
    // The first handler sets 7 and the second adds 1, so 8 goes to both stores.
    EXPECT_EQ(eng::SettingsStore::GetInt("Keep_complete"), 8);
    EXPECT_EQ(shared->GetInt("Keep_complete"), 8);

    SharedPlayerPrefs::IntConflictDetected().Remove(this);
    EXPECT_EQ(SharedPlayerPrefs::IntConflictDetected().count(), 1u);
}

TEST_F(SharedPlayerPrefsTest, EqualValuesRaiseNothingAndWriteNothing) {
    shared->SetInt("a", 1);
    eng::SettingsStore::SetInt("a", 1);
    eng::SettingsStore::SetInt("onlyOnDevice", 3);
    int raised = 0;
    SharedPlayerPrefs::IntConflictDetected().Add(this, [&](const std::string&, int, int, int&) { ++raised; });
    SharedPlayerPrefs::Sync();
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(shared->HasKey("onlyOnDevice")); // only the shared store's keys are walked
}

TEST_F(SharedPlayerPrefsTest, WithoutHandlersTheDeviceWins) {
    shared->SetInt("a", 5);
    eng::SettingsStore::SetInt("a", 2);
    SharedPlayerPrefs::Sync();
    EXPECT_EQ(shared->GetInt("a"), 2);
    EXPECT_EQ(eng::SettingsStore::GetInt("a"), 2);
}

TEST_F(SharedPlayerPrefsTest, AnotherTextKeyIsComparedAsAnIntegerAndNeverCopied) {
    shared->SetString("worldSelectHighlight", "1.2");
    int raised = 0;
    SharedPlayerPrefs::IntConflictDetected().Add(this, [&](const std::string&, int, int, int&) { ++raised; });
    // Both events feed one counter, so 0 at the end rules out a conflict of either kind.
    SharedPlayerPrefs::StringConflictDetected().Add(
        this, [&](const std::string&, const std::string&, const std::string&, std::string&) { ++raised; });
    SharedPlayerPrefs::Sync();
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(eng::SettingsStore::HasKey("worldSelectHighlight"));
}

// After the reset the front still answers 1, because its reads come from the device store.
TEST_F(SharedPlayerPrefsTest, ResetForgetsTheSharedStoreOnly) {
    SharedPlayerPrefs::SetInt("a", 1);
    SharedPlayerPrefs::Reset();
    EXPECT_EQ(shared->count(), 0);
    EXPECT_EQ(SharedPlayerPrefs::GetInt("a"), 1);
}

} // namespace
