/*
 * Checks a store of typed int, float and text values that lives in memory and is written to a JSON
 * file on Save. The first access after a reset loads the file, later ones use memory, and Reset
 * throws away whatever was not saved. Tests therefore set values, save, reset and read again to
 * act out two runs of the game. A further group plants damaged files and expects an empty store, a
 * logged error and a kept copy. The fixture gives each test its own data folder, since the store
 * is shared by the whole process.
 */
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;

class SettingsStoreTest : public test::FreshDataFolder {
protected:
    fs::path File() const { return data / "settings.json"; }
    // Name of the nth kept copy: Damaged() is settings.json.damaged and Damaged(2) is
    // settings.json.damaged.2.
    fs::path Damaged(int n = 0) const {
        return n == 0 ? data / "settings.json.damaged" : data / ("settings.json.damaged." + std::to_string(n));
    }
    // Save, then forget everything in memory, as a new run of the game would.
    static void SaveAndReload() {
        // A failed ASSERT leaves just this helper, so the reset is skipped but the calling test
        // carries on.
        ASSERT_TRUE(SettingsStore::Save());
        SettingsStore::Reset();
    }
};

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaults) {
    LogCapture log;
    EXPECT_EQ(SettingsStore::GetInt("none"), 0);
    EXPECT_EQ(SettingsStore::GetInt("none", -7), -7);
    EXPECT_EQ(SettingsStore::GetFloat("none"), 0.0f);
    EXPECT_EQ(SettingsStore::GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(SettingsStore::GetString("none"), "");
    EXPECT_EQ(SettingsStore::GetString("none", "dflt"), "dflt");
    EXPECT_FALSE(SettingsStore::HasKey("none"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u); // no file yet is the normal first run
}

TEST_F(SettingsStoreTest, ReadOfAnotherTypeGivesTheDefault) {
    SettingsStore::SetInt("i", 3);
    SettingsStore::SetFloat("f", 1.5f);
    SettingsStore::SetString("s", "7");
    // The reload at the end of the first pass makes the second pass read the same values back from
    // the file, so the types must survive there too.
    for (int pass = 0; pass < 2; ++pass) { // in memory, then from the file
        SCOPED_TRACE(pass == 0 ? "in memory" : "reloaded");
        EXPECT_EQ(SettingsStore::GetInt("i", -1), 3);
        // No conversion takes place, even where it would lose nothing: an int 3 is not readable as
        // a float, nor the text "7" as an int.
        EXPECT_EQ(SettingsStore::GetFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(SettingsStore::GetString("i", "d"), "d");
        EXPECT_EQ(SettingsStore::GetInt("f", -1), -1);
        EXPECT_EQ(SettingsStore::GetFloat("f", -1.0f), 1.5f);
        EXPECT_EQ(SettingsStore::GetString("f", "d"), "d");
        EXPECT_EQ(SettingsStore::GetInt("s", -1), -1);
        EXPECT_EQ(SettingsStore::GetFloat("s", -1.0f), -1.0f);
        EXPECT_EQ(SettingsStore::GetString("s", "d"), "7");
        SaveAndReload();
    }
}

TEST_F(SettingsStoreTest, SettingAnotherTypeReplacesTheValue) {
    SettingsStore::SetInt("k", 3);
    SettingsStore::SetString("k", "text");
    EXPECT_EQ(SettingsStore::GetInt("k", -1), -1);
    EXPECT_EQ(SettingsStore::GetString("k"), "text");
    SettingsStore::SetInt("k", 4);
    EXPECT_EQ(SettingsStore::GetInt("k"), 4);
    EXPECT_EQ(SettingsStore::GetString("k", "d"), "d");
}

TEST_F(SettingsStoreTest, HasDeleteAndDeleteAll) {
    SettingsStore::SetInt("a", 1);
    SettingsStore::SetString("b", "");
    EXPECT_TRUE(SettingsStore::HasKey("a"));
    EXPECT_TRUE(SettingsStore::HasKey("b")); // an empty text is still a value
    SettingsStore::DeleteKey("a");
    // Deleting a key that does not exist changes nothing and leaves the others alone.
    SettingsStore::DeleteKey("never-there");
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    EXPECT_EQ(SettingsStore::GetInt("a", 9), 9);
    EXPECT_TRUE(SettingsStore::HasKey("b"));
    SettingsStore::SetFloat("c", 1.0f);
    SettingsStore::DeleteAll();
    EXPECT_FALSE(SettingsStore::HasKey("b"));
    EXPECT_FALSE(SettingsStore::HasKey("c"));

    // Deletions reach the file only through Save.
    SettingsStore::SetInt("kept", 1);
    SettingsStore::SetInt("gone", 2);
    SaveAndReload();
    // The first call after the reset is a delete, so it has to load the file before acting.
    // Working on an empty store would make the next save drop "kept" as well.
    SettingsStore::DeleteKey("gone");
    SaveAndReload();
    EXPECT_TRUE(SettingsStore::HasKey("kept"));
    EXPECT_FALSE(SettingsStore::HasKey("gone"));
}

TEST_F(SettingsStoreTest, NothingReachesTheFileWithoutSave) {
    SettingsStore::SetInt("volume", 5);
    EXPECT_FALSE(fs::exists(File()));
    SettingsStore::Reset();
    EXPECT_FALSE(SettingsStore::HasKey("volume"));

    SettingsStore::SetInt("volume", 5);
    ASSERT_TRUE(SettingsStore::Save());
    SettingsStore::SetInt("volume", 6); // changed after the save, then lost
    SettingsStore::Reset();
    EXPECT_EQ(SettingsStore::GetInt("volume"), 5);
}

TEST_F(SettingsStoreTest, SaveAndReloadKeepsEveryValueAndKey) {
    // Keys chosen to upset JSON quoting: an empty one, quotes, a backslash, a line break, and a
    // zero byte that the s suffix keeps in the string.
    const std::vector<std::string> keys{"", "with space", "ünïcødé", "quote\"back\\slash", "line\nbreak", "nul\0inside"s,
                                        "{\"json\":1}"};
    for (std::size_t i = 0; i < keys.size(); ++i) SettingsStore::SetString(keys[i], "value " + keys[i]);
    SettingsStore::SetInt("min", std::numeric_limits<int>::min());
    SettingsStore::SetInt("max", std::numeric_limits<int>::max());
    SettingsStore::SetString("text", "a\0b ünï \"q\" \t"s);
    SaveAndReload();
    for (const auto& key : keys) EXPECT_EQ(SettingsStore::GetString(key), "value " + key) << key;
    EXPECT_EQ(SettingsStore::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(SettingsStore::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(SettingsStore::GetString("text"), "a\0b ünï \"q\" \t"s);
    // A copy here would mean that the store had judged its own file damaged.
    EXPECT_FALSE(fs::exists(Damaged()));
}

TEST_F(SettingsStoreTest, FloatsSurviveSaveAndReloadBitForBit) {
    // Edge values of the format: both zeros, the neighbour of 1, the smallest and largest numbers.
    // 16777217 is 2^24 + 1, which a float cannot hold, so the value stored is 16777216. The
    // infinities have no JSON number and need some other form in the file.
    const std::vector<float> values{0.1f,
                                    1.0f / 3.0f,
                                    -0.0f,
                                    0.0f,
                                    3.14159265f,
                                    std::nextafter(1.0f, 2.0f),
                                    16777217.0f,
                                    1e-30f,
                                    std::numeric_limits<float>::min(),
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::lowest(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < values.size(); ++i) SettingsStore::SetFloat("f" + std::to_string(i), values[i]);
    // NaN stands apart because the test asks for a NaN back and not for the same bits.
    SettingsStore::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    LogCapture log;
    SaveAndReload();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // 42 is not among the values, so a key that was lost or refused cannot pass by way of the
        // default.
        float back = SettingsStore::GetFloat("f" + std::to_string(i), 42.0f);
        // Compared as bits because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(values[i])) << values[i] << " came back as " << back;
    }
    EXPECT_TRUE(std::isnan(SettingsStore::GetFloat("nan")));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Written as the short decimal, not a long expansion of the double.
    EXPECT_NE(ReadRaw(File())->find("0.1\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, FileIsTypedStableJson) {
    SettingsStore::SetString("b", "x");
    SettingsStore::SetInt("a", 3);
    SettingsStore::SetFloat("c", 0.5f);
    ASSERT_TRUE(SettingsStore::Save());
    const std::string first = *ReadRaw(File());
    // ordered_json keeps the order found in the text; the plain json type sorts its keys and would
    // hide an unsorted file.
    auto j = nlohmann::ordered_json::parse(first);
    EXPECT_EQ(j["version"], 1);
    std::vector<std::string> order;
    for (const auto& [key, value] : j["values"].items()) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(j["values"]["a"], (nlohmann::ordered_json{{"type", "int"}, {"value", 3}}));
    EXPECT_EQ(j["values"]["b"], (nlohmann::ordered_json{{"type", "string"}, {"value", "x"}}));
    EXPECT_EQ(j["values"]["c"], (nlohmann::ordered_json{{"type", "float"}, {"value", 0.5}}));

    // The same values set in another order give the same bytes.
    SettingsStore::Reset();
    // Without the removal the next Set would load the old file first, and the test would no longer
    // show that insertion order does not matter.
    fs::remove(File());
    SettingsStore::SetFloat("c", 0.5f);
    SettingsStore::SetInt("a", 3);
    SettingsStore::SetString("b", "x");
    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_EQ(ReadRaw(File()), first);
    EXPECT_EQ(Entries(data), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, LoadsLazilyOnceFromAFileWrittenElsewhere) {
    WriteRaw(File(), R"({"version":1,"values":{"lang":{"type":"string","value":"fr"},"n":{"type":"int","value":-2},
                         "g":{"type":"float","value":2}}})");
    EXPECT_EQ(SettingsStore::GetString("lang"), "fr");
    EXPECT_EQ(SettingsStore::GetInt("n"), -2);
    EXPECT_EQ(SettingsStore::GetFloat("g"), 2.0f); // an integer literal is a fine float
    WriteRaw(File(), R"({"version":1,"values":{}})");
    EXPECT_EQ(SettingsStore::GetString("lang"), "fr"); // memory wins until reset
    SettingsStore::Reset();
    EXPECT_FALSE(SettingsStore::HasKey("lang"));
}

TEST_F(SettingsStoreTest, SetFilePathMovesTheStore) {
    SettingsStore::SetInt("here", 1);
    const fs::path other = root / "elsewhere" / "device.json";
    SettingsStore::SetFilePath(other);
    EXPECT_EQ(SettingsStore::FilePath(), other);
    // Moving the store drops unsaved values; they are not carried to the new file.
    EXPECT_FALSE(SettingsStore::HasKey("here"));
    SettingsStore::SetInt("there", 2);
    // The folder "elsewhere" does not exist yet, so Save has to create it.
    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_TRUE(fs::exists(other));
    EXPECT_FALSE(fs::exists(File()));

    SettingsStore::SetFilePath(other);
    EXPECT_EQ(SettingsStore::GetInt("there"), 2);
    ResetRuntime(); // back to the default place, in the default data folder
    // The runtime reset also dropped the fixture's data folder, so it is set again before the
    // default file path is asked for.
    Folders::SetPersistentDataPath(data);
    EXPECT_EQ(SettingsStore::FilePath(), File());
}

TEST_F(SettingsStoreTest, TextThatJsonCannotHoldIsRefused) {
    LogCapture log;
    // The bytes ff and fe never occur in UTF-8, and the c3 ending the key below opens a two-byte
    // character that is cut off.
    SettingsStore::SetString("bad-value", "\xff\xfe");
    SettingsStore::SetInt("bad-key-\xc3", 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_FALSE(SettingsStore::HasKey("bad-value"));
    EXPECT_FALSE(SettingsStore::HasKey("bad-key-\xc3"));
    SettingsStore::SetInt("good", 1);
    EXPECT_TRUE(SettingsStore::Save()); // a refused value never blocks saving
}

TEST_F(SettingsStoreTest, UnreadableFileGivesAnEmptyStore) {
    fs::create_directories(File()); // a folder where the file should be
    LogCapture log;
    EXPECT_EQ(SettingsStore::GetInt("k", 5), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, File().string()));
}

struct DamagedCase {
    const char* label;
    std::string content;
};

// Names the case by its label, as the content may hold raw bytes that garble the test output.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.label; }

// Adds the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class SettingsStoreDamaged : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SettingsStoreDamaged, GivesAnEmptyStoreOneErrorAndAKeptCopy) {
    const std::string& content = GetParam().content;
    WriteRaw(File(), content);
    {
        LogCapture log;
        // This call triggers the load and its error. The next one finds the empty store already
        // loaded, so the count stays at one.
        EXPECT_FALSE(SettingsStore::HasKey("good"));
        EXPECT_EQ(SettingsStore::GetInt("good", -1), -1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << ::testing::PrintToString(log.Messages(LogLevel::Error));
        EXPECT_TRUE(log.Contains(LogLevel::Error, File().string()));
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    }
    EXPECT_EQ(ReadRaw(Damaged()), content);

    SettingsStore::SetInt("new", 1);
    ASSERT_TRUE(SettingsStore::Save());
    // Saving replaces settings.json but must leave the kept copy as it was.
    EXPECT_EQ(ReadRaw(Damaged()), content);
    SettingsStore::Reset();
    EXPECT_EQ(SettingsStore::GetInt("new"), 1);
    EXPECT_FALSE(SettingsStore::HasKey("good"));
}

// One bad entry spoils the whole file: where "good" is valid and "k" is not, "good" is lost too.
// The numbers sit at the edges of the types. 2147483648 is one more than an int holds, 4294967296
// would turn into 0 if cut to 32 bits, and 18446744073709551615 would turn into -1 if taken as
// signed. 1e300 and -1e39 fit a double but not a float, whose limit is about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsStoreDamaged,
    ::testing::Values(
        DamagedCase{"garbage", "\x00\xff\xfe garbage {\"version\":"s},
        DamagedCase{"empty", ""},
        DamagedCase{"cut short", R"({"version":1,"values":{"good":{"type":"int","val)"},
        DamagedCase{"array", "[1,2,3]"},
        DamagedCase{"values is a list", R"({"version":1,"values":[]})"},
        DamagedCase{"no version", R"({"values":{"good":{"type":"int","value":1}}})"},
        DamagedCase{"other version", R"({"version":2,"values":{"good":{"type":"int","value":1}}})"},
        DamagedCase{"entry not an object", R"({"version":1,"values":{"good":3}})"},
        DamagedCase{"text for an int", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"int","value":"3"}}})"},
        DamagedCase{"fraction for an int", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"int","value":3.5}}})"},
        DamagedCase{"int out of range", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"int","value":4294967296}}})"},
        DamagedCase{"float out of range", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"float","value":1e300}}})"},
        DamagedCase{"int at the top of the unsigned range", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"int","value":18446744073709551615}}})"},
        DamagedCase{"int one above the largest", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"int","value":2147483648}}})"},
        DamagedCase{"int one below the smallest", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"int","value":-2147483649}}})"},
        DamagedCase{"int as a large float", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"int","value":1e10}}})"},
        DamagedCase{"float below the lowest", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"float","value":-1e39}}})"},
        DamagedCase{"version at the top of the unsigned range", R"({"version":18446744073709551615,"values":{"good":{"type":"int","value":1}}})"},
        DamagedCase{"number for a string", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"string","value":3}}})"},
        DamagedCase{"unknown type", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"bool","value":true}}})"},
        DamagedCase{"missing value", R"({"version":1,"values":{"good":{"type":"int","value":1},"k":{"type":"int"}}})"}));

TEST_F(SettingsStoreTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    WriteRaw(Damaged(), "first damage");
    WriteRaw(Damaged(1), "second damage");
    WriteRaw(File(), "third damage");
    LogCapture log;
    EXPECT_FALSE(SettingsStore::HasKey("x"));
    // The plain name and number 1 are taken, so the copy goes to the first free number, 2, and the
    // error tells where.
    EXPECT_TRUE(log.Contains(LogLevel::Error, Damaged(2).string()));
    EXPECT_EQ(ReadRaw(Damaged()), "first damage");
    EXPECT_EQ(ReadRaw(Damaged(1)), "second damage");
    EXPECT_EQ(ReadRaw(Damaged(2)), "third damage");
    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_EQ(Entries(data), (std::vector<std::string>{"settings.json", "settings.json.damaged", "settings.json.damaged.1",
                                                       "settings.json.damaged.2"}));
}

TEST_F(SettingsStoreTest, TheSameDamagedFileFoundAtTwoLoadsIsKeptOnce) {
    WriteRaw(File(), "damaged");
    // The first load keeps a copy and leaves the damaged file in place, since nothing has been
    // saved over it.
    EXPECT_FALSE(SettingsStore::HasKey("x"));
    SettingsStore::Reset(); // the next run finds the file as it was
    LogCapture log;
    EXPECT_FALSE(SettingsStore::HasKey("x"));
    // The copy already kept has the same content, so the error points to it again and no
    // settings.json.damaged.1 appears.
    EXPECT_TRUE(log.Contains(LogLevel::Error, Damaged().string()));
    EXPECT_EQ(Entries(data), (std::vector<std::string>{"settings.json", "settings.json.damaged"}));
}

TEST_F(SettingsStoreTest, LoadingRemovesTheStaleTemporaryFilesOfInterruptedSaves) {
    SettingsStore::SetInt("kept", 1);
    SaveAndReload();
    // Planted after the reset and before the first read, so that the load comes across them. Their
    // names carry the leading dot and the tmp part; settings.json.notes does not and must stay.
    WriteRaw(data / ".settings.json.tmp-4242-0", R"({"version":1,"values":{)");
    WriteRaw(data / ".settings.json.tmp-4242-1", "");
    WriteRaw(data / "settings.json.notes", "mine");
    EXPECT_EQ(SettingsStore::GetInt("kept"), 1);
    EXPECT_EQ(Entries(data), (std::vector<std::string>{"settings.json", "settings.json.notes"}));
}

TEST_F(SettingsStoreTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheValues) {
    WriteRaw(root / "plain", "x");
    const fs::path file = root / "plain" / "settings.json"; // no folder can be made under a file
    SettingsStore::SetFilePath(file);
    SettingsStore::SetInt("volume", 3);
    LogCapture log;
    EXPECT_FALSE(SettingsStore::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings not saved to '" + file.string() + "'"))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
    // A failed save does not clear memory, so the game can go on with its values or try again.
    EXPECT_EQ(SettingsStore::GetInt("volume"), 3);
    EXPECT_EQ(ReadRaw(root / "plain"), "x");
}

} // namespace
} // namespace eng
