// The file back ends of the shared store ("user_data.sav" in its exact JSON
// form), the dummy store, and the record's two text forms.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "game/prefs/SharedStorageData.h"
#include "game/prefs/SharedStorageDummy.h"
#include "game/prefs/SharedStorageFile.h"
#include "game/prefs/SharedStorageSteamworks.h"
#include "tests/support/DataFolder.h"

namespace {

const char* kStored =
    R"({"_intValues":{"_keys":["Prelude_complete","Keep_complete"],"_values":[1,0]},)"
    R"("_stringValues":{"_keys":["lastPlayedLevel"],"_values":["Keep"]}})";

class SharedStorageFileTest : public ::testing::Test {
protected:
    std::string FileText() const { return eng::Files::ReadAll(data.path() / "user_data.sav").value_or("<missing>"); }

    DataFolder data;
};

TEST_F(SharedStorageFileTest, WritesUserDataSavInItsExactCompactFormAndReadsItBack) {
    {
        SharedStorageFile store;
        EXPECT_EQ(store.filePath(), data.path() / "user_data.sav");
        store.SetInt("Prelude_complete", 1);
        store.SetInt("Keep_complete", 0);
        store.SetString("lastPlayedLevel", "Keep");
        store.Synchronise(false); // a store with keys writes, whatever it is asked
    }
    EXPECT_EQ(FileText(), kStored);

    SharedStorageFile fresh;
    EXPECT_EQ(fresh.count(), 0);
    fresh.Synchronise(true); // an empty store reads, whatever it is asked
    EXPECT_EQ(fresh.count(), 3);
    EXPECT_EQ(fresh.GetInt("Prelude_complete"), 1);
    EXPECT_EQ(fresh.GetString("lastPlayedLevel"), "Keep");
    // Each map answers only for its own keys.
    EXPECT_EQ(fresh.GetString("Prelude_complete"), "");
    EXPECT_EQ(fresh.GetInt("lastPlayedLevel"), 0);
    EXPECT_TRUE(fresh.HasKey("lastPlayedLevel"));
}

TEST_F(SharedStorageFileTest, ResetDeletesTheFileAndKeepsTheKeys) {
    SharedStorageFile store;
    store.SetInt("a", 1);
    store.Synchronise(true);
    ASSERT_TRUE(eng::Files::Exists(store.filePath()));
    store.Reset();
    EXPECT_FALSE(eng::Files::Exists(store.filePath()));
    EXPECT_EQ(store.GetInt("a"), 1);
    store.Reset(); // nothing to delete: no error
}

TEST_F(SharedStorageFileTest, ADamagedFileIsReportedKeptAsideAndTheStoreStartsEmpty) {
    const std::string damaged = R"({"_intValues":{"_keys":["a"],"_values":[)";
    ASSERT_TRUE(eng::Files::WriteAll(data.path() / "user_data.sav", damaged));
    eng::LogCapture log;
    SharedStorageFile store;
    store.Synchronise(false);
    EXPECT_EQ(store.count(), 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is damaged"));
    EXPECT_EQ(eng::Files::ReadAll(data.path() / "user_data.sav.damaged").value_or(""), damaged);

    // Writing afterwards replaces the file but not the copy.
    store.SetInt("a", 2);
    store.Synchronise(true);
    EXPECT_EQ(eng::Files::ReadAll(data.path() / "user_data.sav.damaged").value_or(""), damaged);
}

TEST(SharedStorageDataTest, ReadsTheCompactAndThePrettyFormsAlike) {
    SharedStorageData compact;
    compact.Overwrite(kStored);
    const std::string pretty = compact.ToText(true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    SharedStorageData fromPretty;
    fromPretty.Overwrite(pretty);
    EXPECT_EQ(fromPretty.ToText(false), kStored);
    // A byte-order mark in front is tolerated.
    SharedStorageData withMark;
    withMark.Overwrite(std::string("\xEF\xBB\xBF") + kStored);
    EXPECT_EQ(withMark.ToText(false), kStored);
}

TEST(SharedStorageDataTest, OverwriteReplacesOnlyTheMembersTheTextNames) {
    SharedStorageData record;
    record._intValues.Set("a", 1);
    record._stringValues.Set("t", "x");
    record.Overwrite(R"({"_intValues":{"_keys":["b"],"_values":[2]}})");
    EXPECT_FALSE(record._intValues.ContainsKey("a"));
    EXPECT_EQ(record._intValues.GetValue("b"), 2);
    EXPECT_EQ(record._stringValues.GetValue("t"), "x");
    EXPECT_THROW(record.Overwrite("not json"), std::runtime_error);
    EXPECT_THROW(record.Overwrite(R"({"_intValues":{"_keys":["c"],"_values":["x"]}})"), std::runtime_error);
    EXPECT_EQ(record._intValues.GetValue("b"), 2); // a failed read changes nothing
}

TEST_F(SharedStorageFileTest, TheDesktopStoreKeepsItsFileUnderTheUsersFolder) {
    SharedStorageSteamworks store;
    EXPECT_EQ(store.filePath(), data.path() / "UserData_DummySteamUserID" / "user_data.sav");
    store.SetInt("a", 1);
    store.Synchronise(true);
    EXPECT_TRUE(eng::Files::Exists(store.filePath()));

    eng::LogCapture log;
    SharedStorageSteamworks escaping("/../../elsewhere");
    EXPECT_TRUE(escaping.filePath().empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot name a folder"));
    escaping.SetInt("a", 1);
    escaping.Synchronise(true); // kept in memory only
    EXPECT_EQ(escaping.GetInt("a"), 1);
}

TEST(SharedStorageDummyTest, KeepsNothing) {
    SharedStorageDummy store;
    store.SetInt("a", 1);
    store.SetString("b", "x");
    store.Synchronise(true);
    EXPECT_EQ(store.count(), 0);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a"), 0);
    EXPECT_EQ(store.GetString("b"), "");
    EXPECT_EQ(store.GetKeyAtIndex(0), "");
}

} // namespace
