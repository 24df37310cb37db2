// Moving between levels and completing them: what LoadLevel records and
// saves, the loading scene, and what a completion reports and saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/levels/LevelManager.h"
#include "game/levels/SceneLoader.h"
#include "game/levels/UserDataController.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/prefs/SharedStorageRecord.h"
#include "game/scene/GameScene.h"
#include "game/services/AchievementsService.h"
#include "game/services/Analytics.h"
#include "game/services/RecordingAnalyticsProvider.h"
#include "game/services/VelmoraTelemetry.h"
#include "tests/support/DataFolder.h"
#include "tests/support/TempFolder.h"

namespace {

// A shared store in memory that counts how often it is written out: one
// write per save of the user data.
// An achievements back end that keeps the ids it is asked to report.
class ReportedIds : public AchievementsPlatformProvider {
public:
    // The callback is dropped without being called, so a caller hears nothing back about success.
    // The ids keep call order and repeats, which is how a second sync of the same level becomes
    // visible.
    void Report(const std::string& id, std::function<void(bool)>) override { ids.push_back(id); }
    void ResetAll() override {}
    std::vector<std::string> ids;
};

class CountingStorage : public SharedStorageRecord {
public:
    // Only a call with save set to true is counted. A Synchronise(false) leaves the number alone,
    // so differences in saves measure real write requests.
    void Synchronise(bool save) override { saves += save ? 1 : 0; }
    void Reset() override {}
    int saves = 0;
};

// The callback puts nothing into the scene and just returns true, so a test gets an active scene
// of that name without reading its data. ASSERT_TRUE returns from this helper alone: a failed
// change marks the test as failed but does not stop it.
void EnterScene(const std::string& name) {
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow(name, [](eng::Scene&) { return true; }));
}

// Members are built in the order declared, so the data folder exists before
// LevelManager::Instance() is bound to levels, and both exist before SetUp runs. Keep data first
// when adding members.
class LevelMovesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<CountingStorage>();
        // The raw pointer has to be taken before the move, which leaves owned empty.
        // SharedPlayerPrefs owns the storage from then on, so this pointer is good only while that
        // storage stays installed.
        storage = owned.get();
        SharedPlayerPrefs::UseSharedStorage(std::move(owned));
        analytics = std::make_shared<RecordingAnalyticsProvider>();
        // The provider is shared between the list and the fixture, so a test can read and clear
        // the recorded events after the game code has sent them.
        Analytics::analyticsProviders().push_back(analytics);
        // Comes last, once the counting storage and the recording provider are in place. It adds
        // no save of its own: LoadingNoneIsAnErrorAndGoesNowhere expects a plain count of 0 after
        // it.
        UserDataController::Instance().Initialise();
    }

    std::vector<std::string> Events() const { return analytics->EventNames(); }

    DataFolder data;
    LevelManager& levels = LevelManager::Instance();
    CountingStorage* storage = nullptr;
    std::shared_ptr<RecordingAnalyticsProvider> analytics;
};

// ---- LoadLevel -----------------------------------------------------------------------

struct LoadCase {
    const char* from;       // the active scene
    LevelName target;
    // When false, the last played level keeps its earlier value and nothing is written, but the
    // load itself still goes ahead.
    bool recorded;          // becomes the last played level, and the user data is saved
};

class LoadLevelRecordingTest : public LevelMovesTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadLevelRecordingTest, RecordsAndSavesExceptOnTheWayBackToTheLevelSelect) {
    const LoadCase& c = GetParam();
    EnterScene(c.from);
    // Intro is not a target in any of the cases, so finding it afterwards proves that LoadLevel
    // left the last played level alone.
    LevelManager::SetLastPlayedLevel(LevelName::Intro);
    // Read after the set-up calls, so that only saves made by LoadLevel enter the difference.
    const int savesBefore = storage->saves;

    levels.LoadLevel(c.target);

    EXPECT_EQ(LevelManager::LastPlayedLevel(), c.recorded ? c.target : LevelName::Intro);
    EXPECT_EQ(storage->saves - savesBefore, c.recorded ? 1 : 0);
    if (c.recorded) {
        // The level is stored under its enum name, not its number, so renaming an enum value would
        // change what is written to the settings.
        EXPECT_EQ(eng::SettingsStore::GetString("lastPlayedLevel"), eng::EnumName(c.target));
    }
    // The analytics event and the recorded load are expected in every case, including the one that
    // saves nothing.
    EXPECT_EQ(Events(), std::vector<std::string>{"PlayingLevel_" + eng::EnumName(c.target)});
    EXPECT_EQ(levels.recordedLoads, std::vector<LevelName>{c.target});
}

// The first two rows share a target and differ only in the scene being left: from "Intro Export"
// the level select is not recorded, from "LevelSelect" itself it is. The third row shows that the
// exception does not extend to LevelSelectExpansion, even when coming from a level. The last row
// leaves from a scene that is neither a level select nor an "Export" scene and is still recorded.
INSTANTIATE_TEST_SUITE_P(
    Loads, LoadLevelRecordingTest,
    ::testing::Values(LoadCase{"Intro Export", LevelName::LevelSelect, false},
                      LoadCase{"LevelSelect", LevelName::LevelSelect, true},
                      LoadCase{"Intro Export", LevelName::LevelSelectExpansion, true},
                      LoadCase{"LevelSelect", LevelName::Keep, true},
                      LoadCase{"SomeWorkshopScene", LevelName::Volcano, true}));

// The game's assets with Keep's scene swapped for a bare level of this layer's
// components: the real one needs the pieces and UI above it.
class BareKeepAssets {
public:
    // The scenes folder is a real one holding just two scenes, while the other entries are links
    // to the real assets. The assets path is switched last, when everything it must offer is
    // there.
    BareKeepAssets() {
        namespace fs = std::filesystem;
        const fs::path& folder = _folder.path();
        fs::create_directories(folder / "scenes");
        // The link targets are made absolute because a relative target would be resolved from the
        // link's own folder, not from the working directory.
        for (const char* entry : {"project.json", "resources", "templates"})
            fs::create_symlink(fs::absolute(_real / entry), folder / entry);
        fs::create_symlink(fs::absolute(_real / "scenes" / "LoadingScene.scene.json"),
                           folder / "scenes" / "LoadingScene.scene.json");
        fs::copy_file(fs::path(TEST_FIXTURES_DIR) / "fixtures" / "Keep Export.scene.json",
                      folder / "scenes" / "Keep Export.scene.json");
        eng::Folders::SetAssetsPath(folder);
    }
    // A destructor body runs before the members are destroyed, so the real path is back in force
    // before _folder goes.
    ~BareKeepAssets() { eng::Folders::SetAssetsPath(_real); }

private:
    // Initialised before the constructor body runs, and so before SetAssetsPath changes the
    // answer. Reading it later would save the temporary folder as the real one.
    std::filesystem::path _real = eng::Folders::AssetsPath();
    TempFolder _folder{"dioramas-bare-keep"};
};

TEST_F(LevelMovesTest, LoadLevelPassesThroughTheLoadingSceneIntoTheLevel) {
    BareKeepAssets assets;
    EnterScene("LevelSelect");
    // Moves the game time above zero. Without this, the zero play time checked after the load
    // could simply mean that no time had passed at all; the check on before guards that.
    eng::World::Get().RunFrames(30);
    const float before = eng::Time::time();
    // This call only names the next scene and asks for the change. The frames below carry it out:
    // the first brings in LoadingScene, the second starts the loader, the third opens "Keep
    // Export".
    levels.LoadLevel(LevelName::Keep);
    EXPECT_EQ(SceneLoader::nextLevelName, "Keep Export");
    // The level clock starts with the load, so the loading frames count.
    EXPECT_FLOAT_EQ(levels.timeKeeper.playTimeSinceLevelStarted(), 0.0f);
    EXPECT_GT(before, 0.0f);

    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "LoadingScene");
    eng::World::Get().RunFrame(1.0f / 60); // the loader starts and waits a frame
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "LoadingScene");
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Keep Export");
    EXPECT_EQ(LevelManager::CurrentLevel(), LevelName::Keep);
    EXPECT_NE(GameScene::instance(), nullptr);
}

TEST_F(LevelMovesTest, TheLoaderFallsBackToTheLevelSelectForAMissingScene) {
    // The capture has to be open before the frames run, since the error is logged while the loader
    // works.
    eng::LogCapture log;
    // LoadLevel takes a LevelName and could not ask for a made-up scene, so the name is planted
    // directly where the loader looks.
    SceneLoader::nextLevelName = "No Such Level";
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("LoadingScene"));
    // LoadSceneNow makes the loading scene active without a frame, so two are enough here: one in
    // which the loader starts and waits, one in which it picks the scene.
    eng::World::Get().RunFrames(2);
    // The level select's own pieces live above this library, so here only the
    // choice of scene is seen; the play tests open it for real.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no level scene \"No Such Level\"; opening LevelSelect instead"));
}

TEST_F(LevelMovesTest, LoadingNoneIsAnErrorAndGoesNowhere) {
    EnterScene("Keep Export");
    eng::LogCapture log;
    // The error has to come before every side effect: no pending change, no recorded load, no
    // event and no save may follow.
    levels.LoadLevel(LevelName::None);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot load None"));
    EXPECT_FALSE(eng::World::Get().sceneChangePending());
    EXPECT_TRUE(levels.recordedLoads.empty());
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(storage->saves, 0);
}

TEST_F(LevelMovesTest, ATestSceneRootStopsLoadsAndCompletions) {
    EnterScene("Keep Export");
    // EnterScene adds no scene root of its own, so one is created by hand to carry the flag. It
    // must be set before the two calls under test.
    auto* root = eng::GameObject::Create("GameScene")->AddComponent<GameScene>();
    root->isRunningTest = true;
    const int savesBefore = storage->saves;
    levels.LoadLevel(LevelName::Spire);
    // Completion is refused as a whole: the level stays incomplete, the completion display is not
    // raised and nothing is saved.
    levels.SetLevelCompleted(LevelName::Keep);
    EXPECT_FALSE(eng::World::Get().sceneChangePending());
    EXPECT_FALSE(levels.IsLevelCompleted(LevelName::Keep));
    EXPECT_FALSE(levels.showLevelComplete);
    EXPECT_EQ(storage->saves, savesBefore);
    EXPECT_TRUE(levels.recordedLoads.empty());
}

TEST_F(LevelMovesTest, AWindmillRemembersTheLevelSelectItWasEnteredFrom) {
    // The answer before any windmill has been visited is the plain level select.
    EXPECT_EQ(LevelManager::lastLevelSelect(), LevelName::LevelSelect);
    EnterScene("LevelSelectExpansion");
    // The scene active at the time of the call decides what is remembered. No frames are run in
    // this test; EnterScene sets each next starting point directly, whatever load was asked for
    // before.
    levels.LoadLevel(LevelName::Windmill);
    EXPECT_EQ(LevelManager::lastLevelSelect(), LevelName::LevelSelectExpansion);
    // A later windmill visit from elsewhere keeps that answer.
    EnterScene("Keep Export");
    // Windmill_blue follows the same rule as Windmill. Leaving from a level does not overwrite the
    // answer, while leaving from a level select, as in the last step, does.
    levels.LoadLevel(LevelName::Windmill_blue);
    EXPECT_EQ(LevelManager::lastLevelSelect(), LevelName::LevelSelectExpansion);
    EnterScene("LevelSelect");
    levels.LoadLevel(LevelName::Windmill_blue);
    EXPECT_EQ(LevelManager::lastLevelSelect(), LevelName::LevelSelect);
}

// ---- completion ------------------------------------------------------------------------

TEST_F(LevelMovesTest, OnlyTheFirstCompletionSavesAndSendsItsEvents) {
    EnterScene("Draggers Export");
    auto* achievements = eng::GameObject::Create("Achievements")->AddComponent<AchievementsService>();
    auto reported = std::make_shared<ReportedIds>();
    auto definitions = std::make_shared<AchievementsDefinitions>();
    // The key is the level's enum name. Only velmora is filled, and that is the id expected to
    // reach the back end.
    definitions->_data.Set("Draggers", AchievementData{.velmora = "draggers-done"});
    achievements->SetDefinitions(definitions);
    achievements->SetPlatform(reported);
    // Starts the level clock and lets 60 frames go by, so that the completion has play time behind
    // it.
    levels.timeKeeper.DidStartLevel();
    eng::World::Get().RunFrames(60);
    const int savesBefore = storage->saves;

    levels.SetLevelCompleted(LevelName::Draggers);
    EXPECT_TRUE(levels.IsLevelCompleted(LevelName::Draggers));
    EXPECT_TRUE(levels.showLevelComplete);
    EXPECT_FALSE(levels.showEnding);
    EXPECT_EQ(storage->saves - savesBefore, 1);
    EXPECT_EQ(eng::SettingsStore::GetInt("Draggers_complete"), 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"LevelFirstComplete", "LevelFirstComplete_Draggers",
                                                  "LevelFirstComplete_Draggers_TotalTime"}));
    EXPECT_EQ(VelmoraTelemetry::Recorded(),
              std::vector<std::string>{"ProgressCheckpointComplete 3 Draggers_Completed LEVEL"});
    EXPECT_EQ(reported->ids, std::vector<std::string>{"draggers-done"});

    // Only the analytics are cleared. The telemetry and the reported ids keep growing, so after
    // the second completion each holds two entries instead of one.
    analytics->Clear();
    levels.SetLevelCompleted(LevelName::Draggers);
    EXPECT_EQ(storage->saves - savesBefore, 1); // no second save
    EXPECT_TRUE(Events().empty());              // nor first-completion events
    EXPECT_EQ(VelmoraTelemetry::Recorded().size(), 2u);
    // Every completion syncs every completed level again.
    EXPECT_EQ(reported->ids, (std::vector<std::string>{"draggers-done", "draggers-done"}));
}

TEST_F(LevelMovesTest, CompletionTelemetryNumbersAndTheEnding) {
    struct Case {
        LevelName level;
        std::vector<std::string> telemetry;
    };
    // The checkpoint number belongs to the level and does not count completions: every case
    // completes a single level after a reset, yet Volcano gives 11 and Windmill 0. Prelude and Zen
    // send their extra entries ahead of the checkpoint, and the comparison checks that order.
    const Case cases[] = {
        {LevelName::Prelude,
         {"FirstTimeUserExperienceStepCompleted 1 PreludeCompleted", "FirstTimeUserExperienceCompleted",
          "ProgressCheckpointComplete 1 Prelude_Completed LEVEL"}},
        {LevelName::Zen, {"GameCompleted", "ProgressCheckpointComplete 10 Zen_Completed LEVEL"}},
        {LevelName::Volcano, {"ProgressCheckpointComplete 11 Volcano_Completed LEVEL"}},
        {LevelName::Rebuild, {"ProgressCheckpointComplete 18 Rebuild_Completed LEVEL"}},
        {LevelName::Windmill, {"ProgressCheckpointComplete 0 Windmill_Completed LEVEL"}},
        {LevelName::Windmill_blue, {"ProgressCheckpointComplete 19 Windmill_blue_Completed LEVEL"}},
    };
    for (const Case& c : cases) {
        // Each case starts afresh, so Recorded() holds the entries of one level only. The loop
        // asks for Instance() again after every reset instead of using levels, which was bound
        // before it.
        eng::ResetRuntime();
        data.Use();
        EnterScene(LevelManager::Instance().GetSceneName(c.level));
        LevelManager::Instance().SetLevelCompleted(c.level);
        EXPECT_EQ(VelmoraTelemetry::Recorded(), c.telemetry) << eng::EnumName(c.level);
        EXPECT_EQ(LevelManager::Instance().showEnding, c.level == LevelName::Zen);
    }
}

TEST_F(LevelMovesTest, MarkingUnlocksShownAndEverythingCompleteSaveOnce) {
    levels.SetHasShownLevelUnlock(LevelName::Keep);
    // Marking the same unlock again changes nothing and must not write, so the count stays at 1.
    levels.SetHasShownLevelUnlock(LevelName::Keep);
    EXPECT_TRUE(levels.HasShownLevelUnlock(LevelName::Keep));
    EXPECT_EQ(storage->saves, 1);
    // One save covers the whole sweep, taking the count from 1 to 2 however many levels there are.
    // It sets both the completed and the shown-unlock mark of each entry.
    levels.SetAllLevelsComplete();
    EXPECT_EQ(storage->saves, 2);
    for (const auto& [level, entry] : levels.levelData()) {
        EXPECT_EQ(entry.completed, 1);
        EXPECT_EQ(entry.shownUnlock, 1);
    }
    EXPECT_EQ(levels.GetHighestUnlockedLevel(), LevelName::Windmill_blue);
}

} // namespace
