// The user data controller: the catalogue's keys in both stores, the merge
// policies, saving without losing what the sync merged, resetting (a new game
// stays new through the saves and the restarts after it), and the per-player
// settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/ISaveSlotSystem.h"
#include "game/cloud/SyncCloudSystem.h"
#include "tests/support/CloudCopy.h"
#include "game/levels/AudioMuteFlags.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/prefs/SharedStorageData.h"
#include "tests/game/prefs/MemoryStorage.h"
#include "tests/support/DataFolder.h"

namespace {

using CorvaneCommon::Cloud::CloudService;
using CorvaneCommon::Cloud::ISaveSlotSystem;
using CorvaneCommon::Cloud::SyncCloudSystem;

class UserDataControllerTest : public ::testing::Test {
protected:
    void SetUp() override { shared = InstallMemoryStorage(); }

    DataFolder data;
    MemoryStorage* shared = nullptr;
    UserDataController& controller = UserDataController::Instance();
    LevelManager& levels = LevelManager::Instance();
};

TEST_F(UserDataControllerTest, InitialiseSubscribesAndLoadsOnce) {
    eng::SettingsStore::SetInt("Keep_complete", 1);
    controller.Initialise();
    EXPECT_TRUE(controller.isInitialised());
    EXPECT_TRUE(levels.IsLevelCompleted(LevelName::Keep));
    levels.levelData()[LevelName::Keep].completed = 0;
    controller.Initialise(); // does nothing
    EXPECT_FALSE(levels.IsLevelCompleted(LevelName::Keep));
    EXPECT_EQ(SharedPlayerPrefs::IntConflictDetected().count(), 1u);
    EXPECT_EQ(SharedPlayerPrefs::StringConflictDetected().count(), 1u);
}

class FlagMergeTest : public UserDataControllerTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FlagMergeTest, AFlagSetOnEitherSideEndsUpSetOnBoth) {
    const auto [device, sharedValue] = GetParam();
    eng::SettingsStore::SetInt("Keep_complete", device);
    shared->SetInt("Keep_complete", sharedValue);
    controller.Initialise();
    EXPECT_EQ(eng::SettingsStore::GetInt("Keep_complete"), 1);
    EXPECT_EQ(shared->GetInt("Keep_complete"), 1);
    EXPECT_TRUE(levels.IsLevelCompleted(LevelName::Keep));
}

INSTANTIATE_TEST_SUITE_P(Sides, FlagMergeTest, ::testing::Values(std::pair{1, 0}, std::pair{0, 1}));

TEST_F(UserDataControllerTest, TheDevicesLastPlayedLevelWins) {
    eng::SettingsStore::SetString("lastPlayedLevel", "Keep");
    shared->SetString("lastPlayedLevel", "Spire");
    controller.Initialise();
    EXPECT_EQ(eng::SettingsStore::GetString("lastPlayedLevel"), "Keep");
    EXPECT_EQ(shared->GetString("lastPlayedLevel"), "Keep");
    EXPECT_EQ(LevelManager::LastPlayedLevel(), LevelName::Keep);
}

TEST_F(UserDataControllerTest, ANewDeviceTakesTheStoredLastPlayedLevel) {
    shared->SetString("lastPlayedLevel", "Spire");
    controller.Initialise();
    EXPECT_EQ(shared->GetString("lastPlayedLevel"), "Spire");
    EXPECT_EQ(eng::SettingsStore::GetString("lastPlayedLevel"), "Spire");
    EXPECT_EQ(LevelManager::LastPlayedLevel(), LevelName::Spire);
}

TEST_F(UserDataControllerTest, SaveWritesEveryCatalogueKeyToBothStoresThenSaves) {
    controller.Initialise();
    LevelManager::SetLastPlayedLevel(LevelName::Intro);
    controller.Save();
    // A pair per level, then a key per secret (Intro, Draggers and GripRotate have one each).
    EXPECT_EQ(shared->record()._intValues.Count(), 49);
    EXPECT_EQ(shared->record()._intValues.GetKey(0), "PreGameLogic_complete");
    EXPECT_EQ(shared->record()._intValues.GetKey(1), "PreGameLogic_shownUnlock");
    EXPECT_EQ(shared->record()._intValues.GetKey(45), "Windmill_blue_shownUnlock");
    EXPECT_EQ(shared->record()._intValues.GetKey(46), "Intro_secret0");
    EXPECT_EQ(shared->record()._intValues.GetKey(48), "GripRotate_secret0");
    EXPECT_EQ(shared->GetInt("PreGameLogic_complete"), 1);
    EXPECT_EQ(shared->GetInt("Prelude_shownUnlock"), 1);
    EXPECT_EQ(shared->GetString("lastPlayedLevel"), "Intro");
    EXPECT_EQ(eng::SettingsStore::GetInt("Spire_complete"), 0);
    EXPECT_TRUE(eng::SettingsStore::HasKey("Spire_complete"));
    EXPECT_EQ(shared->saves, 1);
    EXPECT_TRUE(std::filesystem::exists(eng::SettingsStore::FilePath()));
}

TEST_F(UserDataControllerTest, SaveKeepsWhatItsOwnSyncMerged) {
    controller.Initialise();
    // The shared store learns of a completion made on another device (a
    // cloud slot that bound late, or a conflict merge) after the catalogue loaded.
    shared->SetInt("Keep_complete", 1);
    shared->SetString("lastPlayedLevel", "Keep");
    ASSERT_FALSE(levels.IsLevelCompleted(LevelName::Keep));
    controller.Save();
    EXPECT_EQ(shared->GetInt("Keep_complete"), 1);
    EXPECT_EQ(eng::SettingsStore::GetInt("Keep_complete"), 1);
    EXPECT_TRUE(levels.IsLevelCompleted(LevelName::Keep));
    EXPECT_EQ(shared->GetString("lastPlayedLevel"), "Keep");
    EXPECT_EQ(LevelManager::LastPlayedLevel(), LevelName::Keep);

    // A level entered in this run is still the one written.
    LevelManager::SetLastPlayedLevel(LevelName::Zen);
    controller.Save();
    EXPECT_EQ(shared->GetString("lastPlayedLevel"), "Zen");
}

TEST_F(UserDataControllerTest, ResettingTheProgressZeroesEveryKeyButPreGameLogic) {
    controller.Initialise();
    levels.SetAllLevelsComplete();
    controller.ResetLevelManagerProgress();
    EXPECT_EQ(eng::SettingsStore::GetInt("PreGameLogic_complete"), 1);
    EXPECT_EQ(eng::SettingsStore::GetInt("PreGameLogic_shownUnlock"), 0);
    EXPECT_EQ(eng::SettingsStore::GetInt("Prelude_shownUnlock"), 0);
    EXPECT_EQ(shared->GetInt("Zen_complete"), 0);
    EXPECT_EQ(eng::SettingsStore::GetString("lastPlayedLevel"), "None");
    EXPECT_EQ(LevelManager::LastPlayedLevel(), LevelName::None);
    EXPECT_TRUE(levels.IsLevelCompleted(LevelName::PreGameLogic));
    EXPECT_FALSE(levels.IsLevelCompleted(LevelName::Zen));
    // Saving afterwards keeps the reset (nothing merges the old flags back).
    controller.Save();
    EXPECT_FALSE(levels.IsLevelCompleted(LevelName::Zen));
    EXPECT_EQ(shared->GetString("lastPlayedLevel"), "None");

    controller.Reset();
    EXPECT_EQ(shared->count(), 0);
}

TEST_F(UserDataControllerTest, ANewGameUnmutesInMemoryAndLeavesTheStoredMuteChoice) {
    controller.Initialise();
    AudioMuteFlags::musicMuted = true;
    AudioMuteFlags::soundMuted = true;
    UserDataController::SetUserLocalPrefsInt(AudioMuteFlags::musicMutedKey, 1);
    UserDataController::SetUserLocalPrefsInt(AudioMuteFlags::soundMutedKey, 1);
    controller.Reset();
    EXPECT_FALSE(AudioMuteFlags::musicMuted);
    EXPECT_FALSE(AudioMuteFlags::soundMuted);
    EXPECT_EQ(UserDataController::GetUserLocalPrefsInt("musicMutedKey"), 1);
    EXPECT_EQ(UserDataController::GetUserLocalPrefsInt("soundMutedKey"), 1);
}

TEST_F(UserDataControllerTest, AStoredLastPlayedLevelOutsideTheCatalogueLoadsAsNone) {
    eng::SettingsStore::SetString("lastPlayedLevel", "Atlantis");
    controller.Initialise();
    EXPECT_EQ(LevelManager::LastPlayedLevel(), LevelName::None);
}

TEST_F(UserDataControllerTest, PerPlayerKeysCarryThePlayerId) {
    UserDataController::SetUserLocalPrefsInt("PlayTime", 5);
    EXPECT_EQ(eng::SettingsStore::GetInt("_PlayTime"), 5);
    eng::SettingsStore::SetString("VelmoraGamerID", "p7");
    UserDataController::SetUserLocalPrefsInt("PlayTime", 6);
    EXPECT_EQ(eng::SettingsStore::GetInt("p7_PlayTime"), 6);
    EXPECT_EQ(UserDataController::GetUserLocalPrefsInt("PlayTime"), 6);
    EXPECT_TRUE(UserDataController::HasLocalUserPrefsKey("PlayTime"));
    EXPECT_EQ(UserDataController::GetUserLocalPrefsInt("absent", 7), 7);
    UserDataController::SetUserLocalPrefsString("LastCheckpoint", "Keep:C1:S1=C1");
    EXPECT_EQ(eng::SettingsStore::GetString("p7_LastCheckpoint"), "Keep:C1:S1=C1");
    UserDataController::SetUserLocalPrefsFloat("TotalPlayTime", 2.5f);
    EXPECT_FLOAT_EQ(UserDataController::GetUserLocalPrefsFloat("TotalPlayTime"), 2.5f);
    eng::SettingsStore::SetFloat("shared", 1.5f);
    EXPECT_FLOAT_EQ(UserDataController::GetCommonLocalPrefsFloat("shared"), 1.5f);
    // Per-player keys never reach the shared store, and nothing here saves.
    EXPECT_EQ(shared->count(), 0);
    EXPECT_FALSE(std::filesystem::exists(eng::SettingsStore::FilePath()));
}

// A save of the per-player settings that cannot reach the disk says so.
TEST_F(UserDataControllerTest, SavingTheLocalPrefsWhereTheyCannotBeWrittenLogsAnError) {
    const std::filesystem::path blocker = data.path() / "plain";
    ASSERT_TRUE(eng::Files::WriteAll(blocker, "x"));
    const std::filesystem::path file = blocker / "settings.json"; // under a file: no folder can be made
    eng::SettingsStore::SetFilePath(file);
    UserDataController::SetUserLocalPrefsInt("volume", 3);
    eng::LogCapture log;
    UserDataController::SaveLocalPrefs();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "settings not saved to '" + file.string() + "'"));
    EXPECT_EQ(UserDataController::GetUserLocalPrefsInt("volume"), 3);
}

// The shared store as this edition keeps it, in the cloud service's first
// save slot: a new game forgets the store in memory, so the next Sync reloads
// whatever the slot still holds.
class NewGameTest : public ::testing::Test {
protected:
    void SetUp() override { StartRun(); }

    // The game starting: the service with its slots, then the catalogue loaded from the stores.
    void StartRun() {
        cloud = eng::GameObject::Create("CloudService")->AddComponent<CloudService>();
        cloud->GetSaveSlots()->LoadSlotsFromLocalStorage();
        controller().Initialise();
    }
    // The process ends (the stores' files stay) and the game starts again.
    void Restart() {
        eng::ResetRuntime();
        data.Use();
        StartRun();
    }

    SharedStorageData InSlot() {
        SharedStorageData record;
        ISaveSlotSystem& slots = *cloud->GetSaveSlots();
        if (auto bytes = slots.GetData(*slots.SaveSlots().front(), 0))
            record.Overwrite(std::string(bytes->begin(), bytes->end()));
        return record;
    }
    // A copy of the slot from another device, downloaded and waiting as a conflict.
    void ArrivesFromTheCloud(const std::string& json) {
        ASSERT_TRUE(ArrivesAsCloudCopy(*cloud, "SaveSlot1_1", json));
    }

    static UserDataController& controller() { return UserDataController::Instance(); }
    static LevelManager& levels() { return LevelManager::Instance(); }

    DataFolder data;
    CloudService* cloud = nullptr;
};

TEST_F(NewGameTest, ANewGameStaysNewWhenSavedAndWhenTheGameStartsAgain) {
    levels().SetAllLevelsComplete(); // saved: both stores hold the finished game
    ASSERT_EQ(InSlot()._intValues.GetValue("Zen_complete"), 1);

    controller().Reset();
    LevelManager::SetLastPlayedLevel(LevelName::Prelude); // the reset actions go on to load Prelude, which saves
    controller().Save();
    EXPECT_FALSE(levels().IsLevelCompleted(LevelName::Zen));
    EXPECT_FALSE(levels().HasShownLevelUnlock(LevelName::Keep));
    EXPECT_EQ(eng::SettingsStore::GetInt("Zen_complete"), 0);
    EXPECT_EQ(InSlot()._intValues.GetValue("Zen_complete"), 0);
    EXPECT_EQ(InSlot()._stringValues.GetValue("lastPlayedLevel"), "Prelude");
    controller().Save();
    EXPECT_FALSE(levels().IsLevelCompleted(LevelName::Zen));

    Restart();
    EXPECT_FALSE(levels().IsLevelCompleted(LevelName::Zen));
    EXPECT_FALSE(levels().IsLevelCompleted(LevelName::Prelude));
    EXPECT_TRUE(levels().IsLevelCompleted(LevelName::PreGameLogic));
    EXPECT_EQ(LevelManager::LastPlayedLevel(), LevelName::Prelude);
}

TEST_F(NewGameTest, CompletionsMergedFromTheCloudAfterANewGameAreKept) {
    levels().SetAllLevelsComplete();
    controller().Reset();
    controller().Save();
    ASSERT_FALSE(levels().IsLevelCompleted(LevelName::Keep));

    // Another device finished Keep: the service's sync batch reports its copy.
    ArrivesFromTheCloud(R"({"_intValues":{"_keys":["Keep_complete"],"_values":[1]}})");
    cloud->GetSystem<SyncCloudSystem>()->RaiseConflict("SaveSlot1_1"); // as the download's batch ends
    controller().Save();
    EXPECT_TRUE(levels().IsLevelCompleted(LevelName::Keep));

    // Another finished Spire: a save finds that copy waiting and its write
    // merges it into the shared store; the next save's Sync brings it in.
    ArrivesFromTheCloud(R"({"_intValues":{"_keys":["Spire_complete"],"_values":[1]}})");
    controller().Save();
    controller().Save();
    EXPECT_TRUE(levels().IsLevelCompleted(LevelName::Spire));
    EXPECT_EQ(eng::SettingsStore::GetInt("Spire_complete"), 1);
    EXPECT_FALSE(levels().IsLevelCompleted(LevelName::Zen));

    Restart();
    EXPECT_TRUE(levels().IsLevelCompleted(LevelName::Keep));
    EXPECT_TRUE(levels().IsLevelCompleted(LevelName::Spire));
    EXPECT_FALSE(levels().IsLevelCompleted(LevelName::Zen));
}

TEST_F(NewGameTest, AProfileSwitchAfterANewGameTakesTheOtherPlayersProgress) {
    controller().Reset();
    // The other player's store is what the slot now holds; the switch forgets this one's.
    const std::string theirs = R"({"_intValues":{"_keys":["Keep_complete"],"_values":[1]}})";
    ISaveSlotSystem& slots = *cloud->GetSaveSlots();
    ASSERT_TRUE(slots.Save(*slots.SaveSlots().front(), std::vector<std::uint8_t>(theirs.begin(), theirs.end()), 0,
                           nullptr, true));
    controller().ResetLevelManagerProgress();
    controller().Load();
    SharedPlayerPrefs::Reset();
    controller().Save();
    EXPECT_TRUE(levels().IsLevelCompleted(LevelName::Keep));
}

TEST_F(NewGameTest, ACollectedSecretStaysCollectedWhenTheGameStartsAgainUntilANewGame) {
    levels().SetLevelSecretCollected(LevelName::Draggers, 0); // saved
    EXPECT_EQ(eng::SettingsStore::GetInt("Draggers_secret0"), 1);
    EXPECT_EQ(InSlot()._intValues.GetValue("Draggers_secret0"), 1);

    Restart();
    EXPECT_TRUE(levels().IsLevelSecretCollected(LevelName::Draggers, 0));
    EXPECT_FALSE(levels().IsLevelSecretCollected(LevelName::Intro, 0));
    EXPECT_EQ(levels().GetLevelSecretsFound(LevelName::Draggers), 1);

    controller().Reset();
    EXPECT_FALSE(levels().IsLevelSecretCollected(LevelName::Draggers, 0)) << "a new game starts with no secrets";
    LevelManager::SetLastPlayedLevel(LevelName::Prelude);
    controller().Save();
    Restart();
    EXPECT_FALSE(levels().IsLevelSecretCollected(LevelName::Draggers, 0));
}

} // namespace
