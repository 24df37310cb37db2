// Save slots, accounts and their folders, and the cloud service that holds
// them across scene loads.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SettingsStore.h"
#include "game/cloud/CloudConstant.h"
#include "game/cloud/CloudFileSystem.h"
#include "game/cloud/CloudFileUtils.h"
#include "game/cloud/CloudPreferences.h"
#include "game/cloud/SyncFile.h"
#include "tests/game/cloud/CloudRig.h"

namespace {

using namespace cloudtest;

// The number is how many ids each slot holds, not how many slots there are.
std::shared_ptr<CloudConfig> WithSlots(int ids) {
    auto config = OfflineCloudConfig();
    config->numberOfIdsPerSlot = ids;
    return config;
}

TEST(SaveSlotsTest, PopulateGivesTheDefaultSlotsInOrderAndKeepsSlotsWhenShrinking) {
    CloudRig rig;
    rig.Make(WithSlots(2));
    ISaveSlotSystem& slots = rig.slots();
    ASSERT_EQ(slots.Count(), 6);
    EXPECT_EQ(slots.SaveSlots()[0]->FirstId(), "SaveSlot1_1");
    EXPECT_EQ(slots.SaveSlots()[0]->Ids()[1]->Id(), "SaveSlot1_2");
    // Ids count from 1 in both parts while the lists count from 0, so index 5 holds SaveSlot6_1.
    EXPECT_EQ(slots.SaveSlots()[5]->FirstId(), "SaveSlot6_1");
    EXPECT_EQ(slots.GetSaveSlotFromId("SaveSlot3_2"), slots.SaveSlots()[2]);
    // An id outside the populated slots gives null, which callers have to check.
    EXPECT_EQ(slots.GetSaveSlotFromId("SaveSlot7_1"), nullptr);

    auto first = slots.SaveSlots()[0];
    // The final true keeps the save on the device: nothing is queued for upload.
    ASSERT_TRUE(slots.Save(*first, ToBytes("kept"), 0, nullptr, true));
    slots.SetSlotsCapacity(3);
    ASSERT_EQ(slots.Count(), 3);
    // The same object must survive the shrink, because callers hold shared pointers to slots
    // across a capacity change.
    EXPECT_EQ(slots.SaveSlots()[0], first);
    EXPECT_FALSE(first->IsEmpty());
    EXPECT_EQ(slots.IndexOf(first.get()), 0);
    EXPECT_EQ(slots.GetData(*first, 0), ToBytes("kept"));
    EXPECT_FALSE(slots.GetData(*first, 1)); // no file
    EXPECT_FALSE(slots.GetData(*first, 2)); // no such id
}

// Each pair is the slot count stored in the preferences file and the count the service must end up
// with.
class SlotCountPreference : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SlotCountPreference, IsKeptWithinTheConfiguredRange) {
    DataFolder data;
    // The file is written by hand before the rig starts the service, since the stored count is
    // applied during initialisation.
    std::filesystem::create_directories(data.path() / "CloudSave" / "Default" / "Preferences");
    std::ofstream(data.path() / "CloudSave" / "Default" / "Preferences" / "Preferences.dat")
        << R"({"_intValues":{"_keys":["NUMBER_OF_SAVE_SLOTS"],"_values":[)" << GetParam().first << "]}}";
    CloudRig rig;
    rig.Make(OfflineCloudConfig());
    EXPECT_EQ(rig.slots().Count(), GetParam().second);
}

// The range runs from 1 to 10: 0 and -4 are raised to 1, 11 and 2000000000 are lowered to 10, and
// 3 and 10 stay as they are.
INSTANTIATE_TEST_SUITE_P(Table, SlotCountPreference,
                         ::testing::Values(std::pair{0, 1}, std::pair{-4, 1}, std::pair{3, 3}, std::pair{10, 10},
                                           std::pair{11, 10}, std::pair{2000000000, 10}));

TEST(SaveSlotsTest, TheActiveSlotIsTheStoredOneElseTheLatestSave) {
    CloudRig rig;
    rig.Make(OfflineCloudConfig());
    ISaveSlotSystem& slots = rig.slots();
    // Saves into the slot at this index with a chosen time stamp, then clears the tick source so
    // that the fixed time does not leak into later saves. Index 1 means SaveSlot2_1.
    auto saveAt = [&](int slot, std::int64_t stamp) {
        CloudMetadata::SetTickSource([stamp] { return stamp; });
        ASSERT_TRUE(slots.Save(*slots.SaveSlots()[static_cast<std::size_t>(slot)], ToBytes("x"), 0, nullptr, true));
        CloudMetadata::SetTickSource(nullptr);
    };
    slots.LoadSlotsFromLocalStorage();
    // With no saves and no stored choice there is no active slot, so null is a normal answer here.
    EXPECT_EQ(slots.ActiveSaveSlot(), nullptr);
    saveAt(1, 100);
    saveAt(3, 100);
    slots.LoadSlotsFromLocalStorage();
    EXPECT_EQ(slots.ActiveSaveSlot(), slots.SaveSlots()[1]); // equal stamps: the earlier slot
    saveAt(4, 200);
    slots.LoadSlotsFromLocalStorage();
    // Slot index 1 was picked automatically before. That pick was not kept as a stored choice, or
    // the newer stamp 200 could not win now.
    EXPECT_EQ(slots.ActiveSaveSlot(), slots.SaveSlots()[4]);
    slots.SetActiveSaveSlot(slots.SaveSlots()[3]);
    slots.LoadSlotsFromLocalStorage();
    // Index 4 still has the latest stamp, yet the explicit choice wins over it.
    EXPECT_EQ(slots.ActiveSaveSlot(), slots.SaveSlots()[3]);
    // The choice is stored by the slot's first id, so index 3 appears in the file as SaveSlot4_1.
    EXPECT_NE(eng::Files::ReadAll(rig.service->GetPreferencesPath())->find("SaveSlot4_1"), std::string::npos);
}

TEST(SaveSlotsTest, OnlyTheFirstIdDecidesASlotsConflict) {
    CloudRig rig;
    rig.Make(WithSlots(2));
    ISaveSlotSystem& slots = rig.slots();
    const ISaveSlot& slot = *slots.SaveSlots()[0];
    // The index 1 selects the slot's second id, so the file written is SaveSlot1_2.sav.
    ASSERT_TRUE(slots.Save(slot, ToBytes("a"), 1, nullptr, true));
    const auto copy = rig.account().parent_path() / "copy.sav";
    ASSERT_TRUE(eng::Files::WriteBytes(copy, *eng::Files::ReadBytes(rig.account() / "SaveSlot1_2.sav")));
    // Putting a copy into the cache plants a conflict for the second id without needing a cloud,
    // as the offline platform has none.
    rig.files().CopyAndAddFileToCache("SaveSlot1_2", copy.string(), false);
    EXPECT_FALSE(slots.SlotHasConflicts(slot));
    EXPECT_TRUE(slots.IsAnyIdInSlotHasConflicts(slot));
}

TEST(AccountFolderTest, HostileAccountIdsNeverLeaveCloudSave) {
    DataFolder data;
    // This file lies directly above CloudSave. An id of ".." used as a folder name would make the
    // clearing below reach it.
    const auto outside = data.path() / "keep.txt";
    ASSERT_TRUE(eng::Files::WriteAll(outside, "mine"));
    const auto root = data.path() / "CloudSave";
    // The ids try parent steps, separators, an absolute path, the reserved name Default, 65
    // characters and an embedded zero byte, which needs the explicit length 5. The last one is
    // harmless and checks the ordinary route.
    for (const std::string& id : std::vector<std::string>{"..", "../..", "a/b", "/abs", "\\x", ".", "Default", std::string(65, 'a'),
                                 std::string("nul\0x", 5), "ok_id-1"}) {
        // The default account has to differ from the tested one, because the default account is
        // mapped to the shared Default folder and the id would not be used.
        eng::SettingsStore::SetString(CloudConstant::DEFAULT_ACCOUNT_KEY, "first");
        eng::SettingsStore::SetString(CloudConstant::CURRENT_ACCOUNT_KEY, id);
        const auto folder = CloudFileSystem::GetPersistentDataPathForCurrentAccount(true);
        // The folder must be a direct child of CloudSave whatever separators the id contains.
        EXPECT_EQ(folder.parent_path(), root) << id;
        // An account that is really called Default must not end up in the first account's folder.
        EXPECT_NE(folder.filename(), "Default") << id;
        CloudRig rig;
        rig.Make(OfflineCloudConfig());
        EXPECT_EQ(rig.account(), folder);
        ASSERT_TRUE(rig.slots().Save(*rig.slots().SaveSlots()[0], ToBytes("x"), 0, nullptr, true));
        // Clearing is the dangerous step: it deletes the folder's contents, so a wrong folder
        // would show up here.
        rig.service->ClearPersistentData();
        EXPECT_TRUE(eng::Files::Exists(outside)) << id;
        EXPECT_TRUE(eng::Files::Exists(folder)) << id; // built again, empty
        EXPECT_FALSE(eng::Files::Exists(folder / "SaveSlot1_1.sav")) << id;
        // The service has to be gone before the next round, because a second one gives way while
        // the first still lives.
        eng::World::Reset();
    }
    EXPECT_EQ(CloudFileUtils::AccountFolderName("ok_id-1"), "ok_id-1");
    // Replacing both separators with the same character would make these two accounts share a
    // folder.
    EXPECT_NE(CloudFileUtils::AccountFolderName("a/b"), CloudFileUtils::AccountFolderName("a\\b"));
    // The hashed name is a folder on the device: it never changes between versions.
    EXPECT_EQ(CloudFileUtils::AccountFolderName("a/b"), "@e620c3190468cf61");
}

TEST(AccountFolderTest, TheFirstAccountSharesDefaultAndTheCacheIsWipedAtEveryStart) {
    DataFolder data;
    // Without any account known, saves go to Default, and they stay reachable when the first
    // account signs in, because it is given the same folder.
    EXPECT_EQ(CloudFileSystem::GetPersistentDataPathForCurrentAccount(true), data.path() / "CloudSave" / "Default");
    eng::SettingsStore::SetString(CloudConstant::DEFAULT_ACCOUNT_KEY, "A");
    eng::SettingsStore::SetString(CloudConstant::CURRENT_ACCOUNT_KEY, "A");
    EXPECT_EQ(CloudFileSystem::GetPersistentDataPathForCurrentAccount(true), data.path() / "CloudSave" / "Default");
    eng::SettingsStore::SetString(CloudConstant::CURRENT_ACCOUNT_KEY, "B");
    // An account other than the default one gets a folder of its own, named after its id.
    EXPECT_EQ(CloudFileSystem::GetPersistentDataPathForCurrentAccount(true), data.path() / "CloudSave" / "B");

    const auto stale = data.path() / "CloudSave" / "B" / "CloudSaveCache" / "SaveSlot1_1.sav";
    // The cached file is written before the service starts, as if left by an earlier run. A
    // leftover there could pass for a conflict of the new session.
    ASSERT_TRUE(eng::Files::WriteAll(stale, "old"));
    CloudRig rig;
    rig.Make(OfflineCloudConfig());
    EXPECT_FALSE(eng::Files::Exists(stale));
}

TEST(AccountFolderTest, SavesOfTheFirstLocalStoreAreAdoptedByDefault) {
    DataFolder data;
    const std::string meta = R"({"Version":1,"TimeStamp":5,"DeviceUniqueIdentifier":"local-device"})";
    // Braces build two characters, the length and a zero high byte. The metadata is 67 bytes, so
    // the low byte alone holds it.
    std::string file{static_cast<char>(meta.size()), 0};
    file += meta + "PAYLOAD";
    // The old store kept its saves in the Offline folder. The file must be there before the
    // service starts, which is when it is taken over.
    ASSERT_TRUE(eng::Files::WriteAll(data.path() / "CloudSave" / "Offline" / "SaveSlot1_1.sav", file));
    CloudRig rig;
    rig.Make(OfflineCloudConfig());
    rig.slots().LoadSlotsFromLocalStorage();
    // The payload is read through the slot system, which shows that the old save is now part of
    // the current account.
    EXPECT_EQ(rig.slots().GetData(*rig.slots().SaveSlots()[0], 0), ToBytes("PAYLOAD"));
    EXPECT_TRUE(eng::Files::Exists(data.path() / "CloudSave" / "Offline" / "SaveSlot1_1.sav")); // nothing is lost
}

TEST(AccountTest, AuthenticationsRecordTheAccountsAndReportAChange) {
    CloudRig rig;
    rig.Make(SimulatedConfig());
    std::vector<std::string> events;
    // The address of the vector serves as the listener's key, and each event is written as
    // "from>to".
    rig.service->OnAccountChanged().Add(&events, [&](const std::string& from, const std::string& to) {
        events.push_back(from + ">" + to);
    });
    std::vector<std::string> answers;
    auto record = [&](ResultCode r, const AuthenticationResponseData& d) {
        answers.push_back(std::to_string(static_cast<int>(r)) + " " + d.accountId + " " + d.previousAccountId);
    };
    rig.service->Authenticate(record);
    // No frame has run since the call, so the simulated sign-in answers at once and the first
    // account becomes the default.
    EXPECT_EQ(eng::SettingsStore::GetString(CloudConstant::DEFAULT_ACCOUNT_KEY), "EditorAccount");
    auto* editor = dynamic_cast<EditorAccountSystem*>(rig.service->GetAccountSystem());
    ASSERT_TRUE(editor);
    // There are four simulated accounts, so four changes lead through the others and back to the
    // first.
    for (int i = 0; i < 4; ++i) editor->TriggerAccountChange();
    rig.service->Authenticate(record);
    EXPECT_EQ(answers, (std::vector<std::string>{"0 EditorAccount ", "0 EditorAccount "}));
    // An empty name before the arrow means the event had no previous account. Both sign-ins report
    // that, also the second, although the same account is in use.
    EXPECT_EQ(events, (std::vector<std::string>{">EditorAccount", "EditorAccount>EditorAccount2",
                                                "EditorAccount2>EditorAccount3", "EditorAccount3>EditorAccount4",
                                                "EditorAccount4>EditorAccount", ">EditorAccount"}));
    EXPECT_EQ(eng::SettingsStore::GetString(CloudConstant::DEFAULT_ACCOUNT_KEY), "EditorAccount");
}

TEST(CloudServiceTest, OfflineSavesAnswerAtOnceAndASecondServiceLeaves) {
    CloudRig rig;
    auto* first = rig.Make(OfflineCloudConfig());
    ASSERT_TRUE(first->Initialised());
    // The optionals stay empty until a callback runs, and no frame passes before they are
    // compared, so each value proves an immediate answer.
    std::optional<ResultCode> signIn, sync, save;
    first->Authenticate([&](ResultCode r, const AuthenticationResponseData&) { signIn = r; });
    // Signing in fails without a cloud, yet the sync and the save below still report Success, so
    // offline callers need no special path.
    EXPECT_EQ(signIn, ResultCode::Failure);
    first->GetSaveSlots()->SyncSlots([&](ResultCode r, const std::vector<std::string>&) { sync = r; });
    EXPECT_EQ(sync, ResultCode::Success);
    first->GetSaveSlots()->Save(*first->GetSaveSlots()->SaveSlots()[0], ToBytes("x"), 0,
                                [&](ResultCode r, const std::vector<std::string>&) { save = r; }, false);
    EXPECT_EQ(save, ResultCode::Success);

    // The service has to outlive the scene that was loaded when it was created, and the instance
    // pointer must stay the same.
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("Next", [](eng::Scene&) { return true; }));
    EXPECT_EQ(CloudService::Instance(), first);
    eng::GameObject::Create("CloudService")->AddComponent<CloudService>();
    // One frame gives the duplicate time to be removed before the live components are counted.
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(CloudService::Instance(), first);
    EXPECT_EQ(eng::FindObjectsOfType<CloudService>().size(), 1u);
}

TEST(CloudServiceTest, AResetReinitialisesForTheNewAccountAndKeepsTheSlots) {
    CloudRig rig;
    rig.Make(SimulatedConfig());
    auto slot = rig.slots().SaveSlots()[0];
    ASSERT_TRUE(rig.slots().Save(*slot, ToBytes("A's"), 0, nullptr, true));
    // Both keys are written directly to imitate an account switch. At the time of the save above
    // the folder belonged to no named account; with A as default and B as current, the reset has
    // to move to folder B.
    eng::SettingsStore::SetString(CloudConstant::DEFAULT_ACCOUNT_KEY, "A");
    eng::SettingsStore::SetString(CloudConstant::CURRENT_ACCOUNT_KEY, "B");
    rig.service->ResetAndReinitialise();
    EXPECT_TRUE(rig.service->Initialised());
    EXPECT_EQ(rig.account().filename(), "B");
    // The preferences path follows the account too, and the file is created for B during the
    // reset.
    EXPECT_TRUE(eng::Files::Exists(rig.service->GetPreferencesPath()));
    // Slot objects are reused, so pointers held by other code stay valid while the saves behind
    // them change.
    EXPECT_EQ(rig.slots().SaveSlots()[0], slot);
    std::shared_ptr<CloudMetadata> meta;
    EXPECT_FALSE(rig.sync().Load("SaveSlot1_1", meta)); // A's file is not B's
}

TEST(CloudServiceTest, WithoutAnyConfigurationTheServiceStaysIdle) {
    // An assets folder that does not exist leaves the null configuration below without an asset to
    // fall back on.
    eng::Folders::SetAssetsPath(std::filesystem::temp_directory_path() / "no-assets-here");
    eng::LogCapture log;
    CloudRig rig;
    rig.Make(nullptr);
    EXPECT_FALSE(rig.service->Initialised());
    // An idle service has no slot system, so callers must be ready for null.
    EXPECT_EQ(rig.service->GetSaveSlots(), nullptr);
    std::optional<ResultCode> signIn;
    rig.service->Authenticate([&](ResultCode r, const AuthenticationResponseData&) { signIn = r; });
    // The callback is still answered, so a caller waiting for the sign-in does not hang.
    EXPECT_EQ(signIn, ResultCode::Failure);
    // Frames must run without trouble although nothing was set up.
    rig.Frames(2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Cloud Core Config"));
}

TEST(CloudServiceTest, TheAssetChoosesTheOfflinePlatform) {
    CloudRig rig;
    // A null configuration makes the service load its asset, which here selects the offline
    // platform and six slots.
    rig.Make(nullptr);
    ASSERT_TRUE(rig.service->Initialised());
    EXPECT_EQ(rig.service->GetBaseCloud()->Name(), "OfflineCloudSystem");
    EXPECT_EQ(rig.service->GetCloudConfig()->defaultSaveSlotsSize, 6);
}

} // namespace

namespace {

using namespace cloudtest;

TEST(CloudServiceTest, AResumeRechecksTheAccountOnlyAfterAnAuthentication) {
    CloudRig rig;
    rig.Make(SimulatedConfig());
    int checks = 0;
    // The counter goes up with each account event, including those that repeat the same account.
    rig.service->OnAccountChanged().Add(&checks, [&](const std::string&, const std::string&) { ++checks; });
    rig.service->OnApplicationPause(true);
    rig.service->OnApplicationPause(false);
    // Before the first sign-in a resume must not check the account, as nobody has asked for one
    // yet.
    EXPECT_EQ(checks, 0);
    rig.service->Authenticate(nullptr);
    rig.service->OnApplicationPause(false);
    rig.service->OnApplicationPause(false);
    // One event comes from the sign-in and one from each of the two resumes after it, which makes
    // 3.
    EXPECT_EQ(checks, 3);
}

TEST(CloudConnectionCheckerIconTest, HiddenOnTheOfflinePlatformShownWhileSignedInWithoutANetwork) {
    for (const bool offline : {true, false}) {
        CloudRig rig;
        rig.Make(offline ? OfflineCloudConfig() : SimulatedConfig());
        eng::Application::SetInternetReachability(eng::NetworkReachability::NotReachable);
        auto* image = eng::GameObject::Create("Image");
        // The checker sits on its own object, so hiding the image does not switch off the object
        // that has to show it again.
        auto* icon = eng::GameObject::Create("Icon")->AddComponent<CloudConnectionCheckerIcon>();
        icon->_image = image;
        // The icon reacts during a frame, so one must run after each change of reachability.
        rig.Frames(1);
        EXPECT_EQ(image->activeSelf(), !offline);
        // The simulated accounts are always signed in: a network hides it.
        eng::Application::SetInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        rig.Frames(1);
        EXPECT_FALSE(image->activeSelf());
        // The world is emptied so that the second round starts its own service instead of meeting
        // the first round's.
        eng::World::Reset();
    }
}

} // namespace
