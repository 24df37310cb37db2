// The save-file layout, the save slots on local files with their conflicts,
// and the cloud save service that holds them across scene loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/LocalSaveSlotSystem.h"
#include "game/cloud/SaveFile.h"
#include "tests/support/DataFolder.h"

namespace {

using namespace CorvaneCommon::Cloud;

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

TEST(SaveFileTest, ALittleEndianLengthThenCompactMetadataThenThePayload) {
    SaveMetadata meta;
    meta.Version = 1;
    meta.TimeStamp = 5;
    meta.DeviceUniqueIdentifier = "d";
    const std::string json = R"({"Version":1,"TimeStamp":5,"DeviceUniqueIdentifier":"d"})";
    auto bytes = SaveFile::Encode(meta, Bytes("PAYLOAD"));
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 2 + json.size() + 7);
    EXPECT_EQ((*bytes)[0], json.size() & 0xFF);
    EXPECT_EQ((*bytes)[1], json.size() >> 8);
    EXPECT_EQ(std::string(bytes->begin() + 2, bytes->begin() + 2 + static_cast<long>(json.size())), json);
    EXPECT_EQ(std::string(bytes->end() - 7, bytes->end()), "PAYLOAD");

    auto back = SaveFile::Decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->metadata, meta);
    EXPECT_EQ(back->payload, Bytes("PAYLOAD"));
}

TEST(SaveFileTest, BytesThatAreNoSaveFileAreRefusedWithAReason) {
    const std::vector<std::vector<std::uint8_t>> bad = {
        {}, {5}, {10, 0, '{', '}'}, {2, 0, 'n', 'o'}, {2, 0, '[', ']'}, {13, 0, '{', '"', 'V', 'e', 'r', 's', 'i', 'o', 'n', '"', ':', '"', '}'}};
    for (const auto& b : bad) {
        std::string why;
        EXPECT_FALSE(SaveFile::Decode(b, &why));
        EXPECT_FALSE(why.empty());
    }
}

class LocalSaveSlotsTest : public ::testing::Test {
protected:
    DataFolder data;
    LocalSaveSlotSystem slots{"player-1"};
};

TEST_F(LocalSaveSlotsTest, SlotFilesLiveUnderTheAccountAndHoldTheirPayload) {
    EXPECT_TRUE(slots.SaveSlots().empty());
    slots.LoadSaveSlots();
    ASSERT_EQ(slots.SaveSlots().size(), 1u);
    const ISaveSlot& slot = *slots.SaveSlots().front();
    EXPECT_EQ(slot.fileIds(), std::vector<std::string>{"SaveSlot1_1"});
    EXPECT_FALSE(slot.FirstMetadata());
    EXPECT_FALSE(slots.GetData(slot, 0));
    EXPECT_FALSE(slots.GetData(slot, 1));

    std::vector<ResultCode> results;
    auto record = [&](ResultCode r, const std::vector<std::string>&) { results.push_back(r); };
    EXPECT_TRUE(slots.Save(slot, Bytes("one"), 0, record, false));
    EXPECT_TRUE(slots.Save(slot, Bytes("two"), 0, record, true));
    {
        eng::LogCapture log;
        EXPECT_FALSE(slots.Save(slot, Bytes("x"), 3, record, true));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no file 3"));
    }
    EXPECT_EQ(results, (std::vector<ResultCode>{ResultCode::FailureNoNetwork, ResultCode::Success,
                                                ResultCode::FailureSlotIdNameInvalid}));

    const auto path = data.path() / "CloudSave" / "player-1" / "SaveSlot1_1.sav";
    auto onDisk = eng::Files::ReadBytes(path);
    ASSERT_TRUE(onDisk);
    auto decoded = SaveFile::Decode(*onDisk);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->payload, Bytes("two"));
    EXPECT_EQ(slots.GetData(slot, 0), Bytes("two"));
    ASSERT_TRUE(slot.FirstMetadata());
    EXPECT_EQ(*slot.FirstMetadata(), decoded->metadata);

    // Another system of the same account finds the slot as it was left.
    LocalSaveSlotSystem again("player-1");
    again.LoadSaveSlots();
    EXPECT_EQ(again.GetData(*again.SaveSlots().front(), 0), Bytes("two"));
    EXPECT_EQ(again.SaveSlots().front()->FirstMetadata(), slot.FirstMetadata());
}

TEST_F(LocalSaveSlotsTest, AWaitingCloudCopyIsAConflictUntilResolved) {
    slots.LoadSaveSlots();
    const ISaveSlot& slot = *slots.SaveSlots().front();
    std::optional<SaveMetadata> meta;
    std::optional<std::vector<std::uint8_t>> payload;
    EXPECT_FALSE(slots.GetConflict("SaveSlot1_1", meta, payload));
    EXPECT_FALSE(meta || payload);

    SaveMetadata cloudMeta;
    cloudMeta.TimeStamp = 42;
    ASSERT_TRUE(slots.StoreCloudCopy("SaveSlot1_1", cloudMeta, Bytes("cloud")));
    EXPECT_FALSE(slots.SlotHasConflicts(slot)); // no local file yet
    ASSERT_TRUE(slots.Save(slot, Bytes("local"), 0, nullptr, true));
    EXPECT_TRUE(slots.SlotHasConflicts(slot));
    ASSERT_TRUE(slots.GetConflict("SaveSlot1_1", meta, payload));
    EXPECT_EQ(meta->TimeStamp, 42);
    EXPECT_EQ(payload, Bytes("cloud"));

    // A sync batch: its callback first, then one conflict event per conflicted file.
    std::vector<std::string> order;
    slots.OnConflict().Add(this, [&](const std::string& id) { order.push_back("conflict " + id); });
    slots.Synchronise([&](ResultCode r, const std::vector<std::string>& ids) {
        order.push_back("done " + std::to_string(static_cast<int>(r)) + " " + ids.front());
    });
    EXPECT_EQ(order, (std::vector<std::string>{"done 4 SaveSlot1_1", "conflict SaveSlot1_1"}));

    std::optional<ResultCode> resolved;
    slots.ResolveWithMerge(slot, 0, slot.FirstMetadata(), Bytes("merged"),
                           [&](ResultCode r, const std::vector<std::string>&) { resolved = r; });
    EXPECT_EQ(resolved, ResultCode::Success);
    EXPECT_FALSE(slots.SlotHasConflicts(slot));
    EXPECT_EQ(slots.GetData(slot, 0), Bytes("merged"));
    order.clear();
    slots.Synchronise(nullptr);
    EXPECT_TRUE(order.empty());
}

TEST_F(LocalSaveSlotsTest, ADamagedSlotFileReadsAsNothingWithAnError) {
    slots.LoadSaveSlots();
    ASSERT_TRUE(eng::Files::WriteAll(*slots.LocalPath("SaveSlot1_1"), std::string("\xff\xff{", 3)));
    eng::LogCapture log;
    EXPECT_FALSE(slots.GetData(*slots.SaveSlots().front(), 0));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "SaveSlot1_1.sav is damaged"));
}

// A metadata number its field cannot hold makes the file damaged: 2^64-1 must
// not pass as version -1, nor 2^32 as version 0.
struct MetadataNumber {
    const char* field;
    const char* value;
};

void PrintTo(const MetadataNumber& c, std::ostream* os) { *os << c.field << "=" << c.value; }

class SlotFileNumbers : public LocalSaveSlotsTest, public ::testing::WithParamInterface<MetadataNumber> {};

TEST_P(SlotFileNumbers, AFieldOutOfRangeIsDamageAndTheFileIsLeftAsItIs) {
    std::string meta = R"({"Version":1,"TimeStamp":5,"DeviceUniqueIdentifier":"d"})";
    const std::string field = std::string("\"") + GetParam().field + "\":";
    const auto at = meta.find(field) + field.size();
    meta.replace(at, meta.find_first_of(",}", at) - at, GetParam().value);
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(meta.size() & 0xFF), static_cast<std::uint8_t>(meta.size() >> 8)};
    bytes.insert(bytes.end(), meta.begin(), meta.end());
    const std::vector<std::uint8_t> payload = Bytes("PAYLOAD");
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    const auto path = *slots.LocalPath("SaveSlot1_1");
    ASSERT_TRUE(eng::Files::WriteBytes(path, bytes));

    eng::LogCapture log;
    slots.LoadSaveSlots();
    EXPECT_FALSE(slots.SaveSlots().front()->FirstMetadata());
    EXPECT_FALSE(slots.GetData(*slots.SaveSlots().front(), 0));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "SaveSlot1_1.sav is damaged"))
        << ::testing::PrintToString(log.Messages(eng::LogLevel::Error));
    EXPECT_EQ(eng::Files::ReadBytes(path), bytes);
    std::string why;
    EXPECT_FALSE(SaveFile::Decode(bytes, &why));
    EXPECT_NE(why.find(GetParam().field), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlotFileNumbers,
    ::testing::Values(MetadataNumber{"Version", "18446744073709551615"}, MetadataNumber{"Version", "4294967296"},
                      MetadataNumber{"Version", "2147483648"}, MetadataNumber{"Version", "-2147483649"},
                      MetadataNumber{"Version", "1e300"}, MetadataNumber{"Version", "2.0"},
                      MetadataNumber{"TimeStamp", "18446744073709551615"},
                      MetadataNumber{"TimeStamp", "9223372036854775808"}, MetadataNumber{"TimeStamp", "1e19"},
                      MetadataNumber{"TimeStamp", "0.5"}));

TEST(SaveFileTest, TheFieldsTakeEveryNumberTheyCanHold) {
    SaveMetadata meta;
    meta.Version = -2147483647 - 1;
    meta.TimeStamp = std::numeric_limits<std::int64_t>::max();
    auto back = SaveFile::Decode(*SaveFile::Encode(meta, {}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->metadata, meta);
    meta.Version = 2147483647;
    meta.TimeStamp = std::numeric_limits<std::int64_t>::min();
    back = SaveFile::Decode(*SaveFile::Encode(meta, {}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->metadata, meta);
}

TEST_F(LocalSaveSlotsTest, LoadingTheSlotsRemovesTheStaleTemporaryFilesOfInterruptedWrites) {
    const auto local = *slots.LocalPath("SaveSlot1_1");
    const auto cached = *slots.CachePath("SaveSlot1_1");
    for (const auto& stale : {local.parent_path() / ".SaveSlot1_1.sav.tmp-999-0", cached.parent_path() / ".SaveSlot1_1.sav.tmp-999-3"})
        ASSERT_TRUE(eng::Files::WriteAll(stale, "half"));
    const auto other = local.parent_path() / ".SaveSlot2_1.sav.tmp-999-1"; // no slot of this system: not ours to judge
    ASSERT_TRUE(eng::Files::WriteAll(other, "half"));
    slots.LoadSaveSlots();
    EXPECT_EQ(eng::Files::ListFiles(local.parent_path()), std::vector<std::filesystem::path>{other});
    EXPECT_TRUE(eng::Files::ListFiles(cached.parent_path()).empty());
}

TEST(LocalSaveSlotsAccountTest, AnAccountNameThatLeavesTheFolderIsRefused) {
    DataFolder data;
    eng::LogCapture log;
    LocalSaveSlotSystem slots("../../outside");
    EXPECT_FALSE(slots.usable());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot name a folder"));
    slots.LoadSaveSlots();
    EXPECT_FALSE(slots.Save(*slots.SaveSlots().front(), Bytes("x"), 0, nullptr, true));
    EXPECT_FALSE(eng::Files::Exists(data.path() / "CloudSave"));
    EXPECT_FALSE(eng::Files::Exists(data.path().parent_path().parent_path() / "outside"));
}

TEST(CloudServiceTest, PersistsAcrossSceneLoadsAndASecondOneLeaves) {
    DataFolder data;
    eng::SettingsStore::SetString("VelmoraGamerID", "p9");
    auto* first = eng::GameObject::Create("CloudService")->AddComponent<CloudService>();
    EXPECT_TRUE(CloudService::IsValid());
    EXPECT_EQ(first->localSaveSlots()->accountId(), "p9");

    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("Next", [](eng::Scene&) { return true; }));
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Next");
    EXPECT_EQ(CloudService::Instance(), first);

    auto* second = eng::GameObject::Create("CloudService")->AddComponent<CloudService>();
    EXPECT_EQ(CloudService::Instance(), first);
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(CloudService::Instance(), first);
    EXPECT_EQ(eng::FindObjectsOfType<CloudService>().size(), 1u);
    (void)second;

    std::optional<ResultCode> signIn;
    first->Authenticate([&](ResultCode r) { signIn = r; });
    EXPECT_EQ(signIn, ResultCode::FailureNoNetwork);
}

TEST(CloudServiceTest, BeforeTheFirstSignInTheAccountIsOffline) {
    DataFolder data;
    auto* service = eng::GameObject::Create("CloudService")->AddComponent<CloudService>();
    EXPECT_EQ(service->localSaveSlots()->accountId(), "Offline");
}

} // namespace
