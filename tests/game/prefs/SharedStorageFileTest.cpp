// The file back ends of the shared store ("user_data.sav" in its exact JSON
// form), the dummy store, and the record's two text forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/prefs/SharedStorageData.h"
#include "game/prefs/SharedStorageDummy.h"
#include "game/prefs/SharedStorageFile.h"
#include "game/prefs/SharedStorageSteamworks.h"
#include "tests/support/DataFolder.h"

namespace {

// The tests run the file-backed shared store against a real folder and compare the bytes it leaves
// there. Synchronise is the one call that moves data: an empty store loads the file, and a store
// with keys writes it. A file that cannot be read as a record is reported and copied aside before
// anything may replace it, and the tests follow that copy through repeated loads, new damage and a
// folder with no free name. The record's own JSON reading and writing is tested without a file,
// next to the store variants that choose another folder or keep nothing.
const char* kStored =
    R"({"_intValues":{"_keys":["Prelude_complete","Keep_complete"],"_values":[1,0]},)"
    R"("_stringValues":{"_keys":["lastPlayedLevel"],"_values":["Keep"]}})";

class SharedStorageFileTest : public ::testing::Test {
protected:
    // A missing file yields a marker text, so a failed comparison tells it apart from a file that
    // exists but is empty.
    std::string FileText() const { return eng::Files::ReadAll(data.path() / "user_data.sav").value_or("<missing>"); }
    std::filesystem::path File(const std::string& name = "user_data.sav") const { return data.path() / name; }
    // Written with a plain stream, so the store's own writer plays no part.
    static void WriteRaw(const std::filesystem::path& path, const std::string& content) {
        // Binary mode keeps the bytes as given on every platform. The temporary stream closes at
        // the end of the statement, so the content is on disk before a store looks for it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a fixed list.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(data.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    DataFolder data;
};

TEST_F(SharedStorageFileTest, WritesUserDataSavInItsExactCompactFormAndReadsItBack) {
    {
        SharedStorageFile store;
        EXPECT_EQ(store.filePath(), data.path() / "user_data.sav");
        store.SetInt("Prelude_complete", 1);
        // A value of 0 is still a stored key; it appears in the file and counts toward the three
        // keys read back.
        store.SetInt("Keep_complete", 0);
        store.SetString("lastPlayedLevel", "Keep");
        store.Synchronise(false); // a store with keys writes, whatever it is asked
    }
    // Keys are written in the order they were set, Prelude before Keep, so changing the order of
    // the calls above changes the expected text.
    EXPECT_EQ(FileText(), kStored);

    SharedStorageFile fresh;
    // Constructing the store does not read the file; loading waits for the first Synchronise.
    EXPECT_EQ(fresh.count(), 0);
    fresh.Synchronise(true); // an empty store reads, whatever it is asked
    EXPECT_EQ(fresh.count(), 3);
    EXPECT_EQ(fresh.GetInt("Prelude_complete"), 1);
    EXPECT_EQ(fresh.GetString("lastPlayedLevel"), "Keep");
    // Each map answers only for its own keys.
    EXPECT_EQ(fresh.GetString("Prelude_complete"), "");
    // A key held as text reads as integer 0, while HasKey looks in both maps.
    EXPECT_EQ(fresh.GetInt("lastPlayedLevel"), 0);
    EXPECT_TRUE(fresh.HasKey("lastPlayedLevel"));
}

TEST_F(SharedStorageFileTest, ResetDeletesTheFileAndKeepsTheKeys) {
    SharedStorageFile store;
    store.SetInt("a", 1);
    store.Synchronise(true);
    // Without this check the test could pass for a file that had never been written.
    ASSERT_TRUE(eng::Files::Exists(store.filePath()));
    store.Reset();
    EXPECT_FALSE(eng::Files::Exists(store.filePath()));
    // Reset here touches the disk alone. The keys stay in memory, so a later Synchronise would
    // write them out again instead of loading.
    EXPECT_EQ(store.GetInt("a"), 1);
    store.Reset(); // nothing to delete: no error
}

TEST_F(SharedStorageFileTest, ADamagedFileIsReportedKeptAsideAndTheStoreStartsEmpty) {
    // The text stops inside the value array, as a write cut short would leave it.
    const std::string damaged = R"({"_intValues":{"_keys":["a"],"_values":[)";
    ASSERT_TRUE(eng::Files::WriteAll(data.path() / "user_data.sav", damaged));
    // The capture has to exist before Synchronise, since the error is logged during the load.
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

// A number that an int key cannot hold is damage like any other: never wrapped
// (2^64-1 would read as -1), never rounded.
class SharedStorageFileNumbers : public SharedStorageFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SharedStorageFileNumbers, AnIntKeyOutOfRangeIsDamageAndTheFileIsKeptAside) {
    // The first value, 1, is valid. A count of 0 afterwards shows that one bad number rejects the
    // whole record, not just its own key.
    const std::string text = std::string(R"({"_intValues":{"_keys":["Prelude_complete","a"],"_values":[1,)") + GetParam() +
                             R"(]},"_stringValues":{"_keys":[],"_values":[]}})";
    WriteRaw(File(), text);
    eng::LogCapture log;
    SharedStorageFile store;
    store.Synchronise(false);
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(store.GetInt("a"), 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is damaged")) << ::testing::PrintToString(log.Messages(eng::LogLevel::Error));
    EXPECT_EQ(eng::Files::ReadAll(File("user_data.sav.damaged")), text);
    // Keeping the file aside is a copy, not a move: the damaged original stays until a write
    // replaces it.
    EXPECT_EQ(FileText(), text);
}

// The values are strings so that numbers too large for a C++ integer reach the JSON reader
// unchanged. Several would look harmless if cut to 32 bits: 18446744071562067968 is 2^64 - 2^31
// and would become the smallest int, and 4294967295 would become -1. 2147483648 and -2147483649
// lie one step outside the range. "3.0" is refused although it is whole, because it is written as
// a fraction.
INSTANTIATE_TEST_SUITE_P(Table, SharedStorageFileNumbers,
                         ::testing::Values("18446744073709551615", "18446744071562067968", "9223372036854775808",
                                           "4294967295", "2147483648", "-2147483649", "-9223372036854775809", "1e300",
                                           "2.5", "3.0"));

TEST(SharedStorageDataTest, TheLargestAndSmallestIntsAreReadAsThemselves) {
    SharedStorageData record;
    record.Overwrite(R"({"_intValues":{"_keys":["max","min"],"_values":[2147483647,-2147483648]}})");
    EXPECT_EQ(record._intValues.GetValue("max"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(record._intValues.GetValue("min"), -2147483647 - 1);
}

TEST_F(SharedStorageFileTest, EachDamagedLoadKeepsItsOwnNumberedCopy) {
    const std::string first = R"({"_intValues":{"_keys":["a"],"_values":[)";
    // The syntax is valid this time and the number is out of range, so the second copy comes from
    // a different kind of damage with different content.
    const std::string second = R"({"_intValues":{"_keys":["a"],"_values":[18446744073709551615]}})";
    WriteRaw(File(), first);
    {
        SharedStorageFile store;
        store.Synchronise(false);
        store.Synchronise(false); // found damaged again: the same content is not kept twice
    }
    WriteRaw(File(), second);
    // Capturing starts after the first two loads, so the message found below belongs to the second
    // damage.
    eng::LogCapture log;
    SharedStorageFile store;
    store.Synchronise(false);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, File("user_data.sav.damaged.1").string()));
    EXPECT_EQ(eng::Files::ReadAll(File("user_data.sav.damaged")), first);
    EXPECT_EQ(eng::Files::ReadAll(File("user_data.sav.damaged.1")), second);
    // The exact list also proves that the repeated load of the first content left no extra copy.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"user_data.sav", "user_data.sav.damaged", "user_data.sav.damaged.1"}));
}

TEST_F(SharedStorageFileTest, ADamagedFileThatCannotBeCopiedAsideIsNotWrittenOver) {
    // Every name a copy could take is held by another file.
    for (int n = 0; n < 10000; ++n)
        WriteRaw(File(n == 0 ? "user_data.sav.damaged" : "user_data.sav.damaged." + std::to_string(n)), "");
    // The text differs from the empty files planted above, so none of them can pass for a copy
    // already made.
    const std::string damaged = "not a record";
    WriteRaw(File(), damaged);
    eng::LogCapture log;
    SharedStorageFile store;
    store.Synchronise(false);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "could not be copied aside"));
    // With a key in memory the next Synchronise wants to write, which is where the damaged file
    // could be lost.
    store.SetInt("a", 1);
    store.Synchronise(true);
    EXPECT_EQ(FileText(), damaged);

    // Once a copy can be made, it is made before the file is replaced.
    std::filesystem::remove(File("user_data.sav.damaged.9999"));
    // The same store tries the copy again, so an earlier failure does not block writing for good.
    // The key set before is still in memory and is written now.
    store.Synchronise(true);
    EXPECT_EQ(eng::Files::ReadAll(File("user_data.sav.damaged.9999")), damaged);
    EXPECT_EQ(FileText(), R"({"_intValues":{"_keys":["a"],"_values":[1]},"_stringValues":{"_keys":[],"_values":[]}})");
}

TEST_F(SharedStorageFileTest, LoadingAndWritingRemoveTheStaleTemporaryFilesOfInterruptedWrites) {
    WriteRaw(File(), kStored);
    WriteRaw(File(".user_data.sav.tmp-31337-0"), R"({"_intValues":)");
    // A neighbour with a similar name that must survive: the cleanup goes by the temporary-name
    // pattern, not by everything that mentions the save file.
    WriteRaw(File("user_data.sav.bak"), "mine");
    SharedStorageFile store;
    store.Synchronise(false);
    EXPECT_EQ(store.count(), 3);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"user_data.sav", "user_data.sav.bak"}));

    // A second leftover is planted after the load, so its removal can be credited to the write.
    WriteRaw(File(".user_data.sav.tmp-31337-1"), "");
    store.SetInt("b", 1);
    store.Synchronise(true);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"user_data.sav", "user_data.sav.bak"}));
}

// The per-player settings live in the device store; a save that cannot reach
// the disk must say so rather than pass for one that did.
TEST_F(SharedStorageFileTest, SavingTheLocalPrefsIntoAFolderThatCannotBeWrittenLogsAnError) {
    WriteRaw(File("plain"), "x");
    // The parent of this path is a regular file, so the folder cannot be made whatever rights the
    // test runs with.
    const std::filesystem::path file = File("plain") / "settings.json";
    eng::SettingsStore::SetFilePath(file);
    SharedPlayerPrefs::LocalPrefs::SetInt("volume", 3);
    eng::LogCapture log;
    SharedPlayerPrefs::LocalPrefs::Save();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "settings not saved to '" + file.string() + "'"))
        << ::testing::PrintToString(log.Messages(eng::LogLevel::Error));
    // A failed save leaves the value in memory, so play can go on with it.
    EXPECT_EQ(SharedPlayerPrefs::LocalPrefs::GetInt("volume"), 3);
}

TEST(SharedStorageDataTest, ReadsTheCompactAndThePrettyFormsAlike) {
    SharedStorageData compact;
    compact.Overwrite(kStored);
    const std::string pretty = compact.ToText(true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    SharedStorageData fromPretty;
    fromPretty.Overwrite(pretty);
    // Comparing the compact text checks keys, values and their order in one step.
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
    // A member that is named is replaced whole, so "a" disappears, while the texts, which are not
    // named, stay.
    record.Overwrite(R"({"_intValues":{"_keys":["b"],"_values":[2]}})");
    EXPECT_FALSE(record._intValues.ContainsKey("a"));
    EXPECT_EQ(record._intValues.GetValue("b"), 2);
    EXPECT_EQ(record._stringValues.GetValue("t"), "x");
    EXPECT_THROW(record.Overwrite("not json"), std::runtime_error);
    // This is valid JSON with a text where an integer belongs. That b is still 2 afterwards shows
    // the new content is checked in full before the record takes it.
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
    // The user part of the folder name is given here. One that would lead out of the data folder
    // is refused at construction, which leaves the path empty.
    SharedStorageSteamworks escaping("/../../elsewhere");
    EXPECT_TRUE(escaping.filePath().empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot name a folder"));
    escaping.SetInt("a", 1);
    escaping.Synchronise(true); // kept in memory only
    EXPECT_EQ(escaping.GetInt("a"), 1);
}

// Setters discard their values and getters give the defaults, 0 and empty text, so callers can use
// this store like the others without checking for it.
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
