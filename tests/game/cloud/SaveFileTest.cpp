// The save-file layout, its reader on damaged files, the key-value records
// and the preferences file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "game/cloud/CloudConstant.h"
#include "game/cloud/CloudPreferences.h"
#include "game/cloud/FileStorageData.h"
#include "game/cloud/SyncFile.h"
#include "tests/game/cloud/CloudRig.h"

namespace {

using namespace cloudtest;

// Missing parent folders are created first, because an ofstream does not create them and would
// write nothing. Binary mode keeps the bytes as given, and the temporary stream closes at the end
// of its statement, so the file is complete on return.
std::filesystem::path Put(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string Framed(const std::string& meta, const std::string& payload = "") {
    std::string out;
    // The low length byte goes first: metadata of 300 bytes (0x012C) is announced as 0x2C, then
    // 0x01. Two bytes can describe at most 65535.
    out += static_cast<char>(meta.size() & 0xFF);
    out += static_cast<char>(meta.size() >> 8);
    return out + meta + payload;
}

TEST(SaveFileTest, ALittleEndianLengthThenCompactKeyValueMetadataThenThePayload) {
    DataFolder data;
    // Fixed ticks make the TimeStamp in the expected text predictable.
    CloudMetadata::SetTickSource([] { return 638000000000000000LL; });
    CloudMetadata::SetThisDeviceIdentifier("dev-A");
    auto meta = CloudMetadata::Create("2.5");
    const auto path = data.path() / "f.sav";
    ASSERT_TRUE(SyncFileWriter::WriteFile(path, *meta, ToBytes("PAYLOAD")));
    const std::string json =
        R"({"_floatValues":{"_keys":[],"_values":[]},"_intValues":{"_keys":[],"_values":[]},)"
        R"("_stringValues":{"_keys":["Version","TimeStamp","DeviceUniqueIdentifier"],)"
        R"("_values":["2.5","638000000000000000","dev-A"]}})";
    // The comparison is byte for byte, so key order, the empty float and int groups and the
    // absence of white space are all part of the format under test.
    EXPECT_EQ(eng::Files::ReadAll(path), Framed(json, "PAYLOAD"));

    std::shared_ptr<CloudMetadata> back;
    std::vector<std::uint8_t> payload;
    ASSERT_TRUE(SyncFileReader::ReadFile(path, back, payload));
    EXPECT_EQ(Text(payload), "PAYLOAD");
    EXPECT_EQ(back->VersionString(), "2.5");
    EXPECT_EQ(back->GetDateTime(), 638000000000000000LL);
    EXPECT_EQ(back->DeviceUniqueID(), "dev-A");

    // An empty payload is exactly header and metadata; a write stamps the record passed in.
    CloudMetadata::SetTickSource([] { return 638000000000000001LL; });
    ASSERT_TRUE(SyncFileWriter::WriteFile(path, *meta, ToBytes("")));
    // The clock moved on by one tick after Create, so this value can only come from the second
    // WriteFile.
    EXPECT_EQ(meta->GetDateTime(), 638000000000000001LL);
    ASSERT_TRUE(SyncFileReader::ReadFile(path, back, payload));
    // The vector still held "PAYLOAD" from the first read, so this also shows that the reader
    // replaces old contents.
    EXPECT_TRUE(payload.empty());
    EXPECT_EQ(std::filesystem::file_size(path), 2 + CloudMetadataUtil::ToJson(*meta).size());
}

TEST(SaveFileTest, MetadataLongerThanTheLengthFieldIsNotWrittenAndTheOldFileStays) {
    DataFolder data;
    const auto path = data.path() / "f.sav";
    auto meta = CloudMetadata::Create();
    ASSERT_TRUE(SyncFileWriter::WriteFile(path, *meta, ToBytes("old")));
    const auto before = eng::Files::ReadAll(path);
    // The two length bytes end at 65535, so a value of 70000 characters cannot be framed.
    meta->SetString("big", std::string(70000, 'x'));
    eng::LogCapture log;
    EXPECT_FALSE(SyncFileWriter::WriteFile(path, *meta, ToBytes("new")));
    EXPECT_EQ(eng::Files::ReadAll(path), before);
}

TEST(SaveFileTest, TheFirstLocalSavesFlatMetadataStillReads) {
    // {"Version":1,"TimeStamp":<ms since 1970>,"DeviceUniqueIdentifier":..}
    std::shared_ptr<CloudMetadata> meta;
    std::vector<std::uint8_t> payload;
    const std::string file = Framed(R"({"Version":1,"TimeStamp":1000,"DeviceUniqueIdentifier":"local-device"})", "P");
    ASSERT_TRUE(SyncFileReader::Decode(ToBytes(file), meta, &payload));
    EXPECT_EQ(meta->VersionString(), "1");
    // The flat form counts milliseconds since 1970 while the record counts ticks: 1000 becomes the
    // epoch's ticks plus one second of ticks.
    EXPECT_EQ(meta->GetDateTime(), CloudMetadata::kUnixEpochTicks + 1000 * CloudMetadata::kTicksPerMillisecond);
    EXPECT_EQ(meta->DeviceUniqueID(), "local-device");
    EXPECT_EQ(Text(payload), "P");
}

struct DamagedFile {
    const char* name;
    std::string bytes;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of a dump of
// the struct's bytes.
void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

class DamagedSaveFile : public ::testing::TestWithParam<DamagedFile> {};

// The same bytes go through the full reader, the metadata reader, the refresh and the slot
// loading, and each must treat them as no save at all, without a half-filled result.
TEST_P(DamagedSaveFile, ReadsAsNothingAndIsSkippedByTheRefresh) {
    CloudRig rig;
    rig.Make(OfflineCloudConfig());
    // The file is placed after the service has started, so the explicit refresh below is what has
    // to deal with it.
    const auto path = Put(rig.account() / "SaveSlot1_1.sav", GetParam().bytes);
    std::shared_ptr<CloudMetadata> meta;
    std::vector<std::uint8_t> payload;
    EXPECT_FALSE(SyncFileReader::ReadFile(path, meta, payload));
    EXPECT_FALSE(meta);
    EXPECT_TRUE(payload.empty());
    EXPECT_FALSE(SyncFileReader::ReadFileMetadata(path, meta));
    rig.files().RefreshAll();
    EXPECT_FALSE(rig.service->GetComponentData<LocalStorageData>()->ContainsId("SaveSlot1_1"));
    EXPECT_TRUE(eng::Files::Exists(path)); // left on disk until a save replaces it
    rig.slots().LoadSlotsFromLocalStorage();
    EXPECT_FALSE(rig.slots().GetData(*rig.slots().SaveSlots().front(), 0));
}

// The cases go from the frame inwards. First the length is cut in half or points past the end (2
// announced with 1 byte present, 65535 with 2), then the text is no JSON, then it is JSON of the
// wrong shape. Last come flat values that do not fit: 18446744073709551615 exceeds a signed 64-bit
// number, and 0.5 is not whole.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedSaveFile,
    ::testing::Values(DamagedFile{"OneByte", std::string("\x05", 1)},
                      DamagedFile{"LengthBeyondTheFile", Framed("{}").substr(0, 2) + std::string("\xff", 1)},
                      DamagedFile{"LengthFarBeyondTheFile", std::string("\xff\xff{}", 4)},
                      DamagedFile{"NotJson", Framed("no json", "P")},
                      DamagedFile{"AnArray", Framed("[1,2]")},
                      DamagedFile{"WrongShape", Framed(R"({"_stringValues":5})")},
                      DamagedFile{"MismatchedLists", Framed(R"({"_stringValues":{"_keys":["a","b"],"_values":["x"]}})")},
                      DamagedFile{"FlatVersionOutOfRange", Framed(R"({"Version":18446744073709551615})")},
                      DamagedFile{"FlatTimeStampNotWhole", Framed(R"({"TimeStamp":0.5})")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueDataTest, TypedKeysDefaultsAndRejectedShapes) {
    CloudPreferences prefs;
    prefs.SetInt("n", 3);
    prefs.SetString("s", "t");
    EXPECT_TRUE(prefs.ContainsKey("n"));
    EXPECT_EQ(prefs.GetString("missing", std::nullopt), std::nullopt);
    // "s" exists as a string, so the integer lookup misses it and gives the default 7 instead of
    // converting.
    EXPECT_EQ(prefs.GetInt("s", 7), 7);
    prefs.DeleteKey("n");
    EXPECT_FALSE(prefs.ContainsKey("n"));

    prefs.SetChangeTag("id", "tag1");
    // An empty change tag is ignored and does not erase the one already known.
    prefs.SetChangeTag("id", "");
    EXPECT_EQ(prefs.GetChangeTag("id"), "tag1");

    // A rejected load must change nothing, so the whole record is compared with this text after
    // each bad input.
    const std::string before = prefs.ToJson();
    for (const char* bad : {R"({"_intValues":{"_keys":["a","b"],"_values":[1]}})", R"({"_intValues":[1]})", "[]",
                            "not json", R"({"_intValues":{"_keys":["a"],"_values":[1.5]}})"}) {
        std::string why;
        EXPECT_FALSE(prefs.LoadFromJson(bad, &why)) << bad;
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(prefs.ToJson(), before) << bad;
    }
    ASSERT_TRUE(prefs.LoadFromJson(R"({"_intValues":{"_keys":["x"],"_values":[4]}})"));
    EXPECT_EQ(prefs.GetInt("x", 0), 4);
    EXPECT_EQ(prefs.GetChangeTag("id"), "tag1"); // a member not given stays
}

TEST(CloudPreferencesFileTest, ADamagedPreferencesFileIsKeptAsideAndTheServiceStillStarts) {
    DataFolder data;
    const auto prefs = data.path() / "CloudSave" / "Default" / "Preferences" / "Preferences.dat";
    // Two keys with one value make the lists unequal, which damages the whole file. It must be on
    // disk before the rig starts the service, which reads it while initialising.
    Put(prefs, R"({"_intValues":{"_keys":["NUMBER_OF_SAVE_SLOTS","x"],"_values":[2]}})");
    eng::LogCapture log;
    CloudRig rig;
    rig.Make(OfflineCloudConfig());
    EXPECT_TRUE(rig.service->Initialised());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Preferences.dat is damaged"));
    // The lone value 2 is not taken for the slot count; the configured six slots are used.
    EXPECT_EQ(rig.slots().Count(), 6);
    EXPECT_TRUE(eng::Files::Exists(prefs.string() + ".damaged"));
}

} // namespace
