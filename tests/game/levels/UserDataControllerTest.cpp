// The user data controller: the catalogue's keys in both stores, the merge
// policies, saving without losing what the sync merged, resetting, and the
// per-player settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "tests/game/prefs/MemoryStorage.h"
#include "tests/support/DataFolder.h"

namespace {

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
    EXPECT_EQ(shared->record()._intValues.Count(), 46);
    EXPECT_EQ(shared->record()._intValues.GetKey(0), "PreGameLogic_complete");
    EXPECT_EQ(shared->record()._intValues.GetKey(1), "PreGameLogic_shownUnlock");
    EXPECT_EQ(shared->record()._intValues.GetKey(45), "Windmill_blue_shownUnlock");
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

} // namespace
