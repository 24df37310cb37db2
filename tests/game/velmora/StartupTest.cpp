// The start-up flow: the first scene, the choice of the first level and the
// Sollari start path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "game/checkpoints/LevelProgress.h"
#include "game/cloud/CloudService.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/services/SollariVideo.h"
#include "game/services/VelmoraTelemetry.h"
#include "game/startup/GameStartLogic.h"
#include "game/startup/SollariSplashLogic.h"
#include "tests/support/DataFolder.h"

namespace {

// Plays the start-up through by running frames by hand and reading which levels the LevelManager
// recorded as loaded. A table of stored states (Prelude completion, saved progress, last level)
// goes through the load routine, and one case asks for the choice directly. The other tests load
// the first scene, or raise the end of a video that a splash waits for. RoutineHost adds nothing
// of its own: a routine needs a behaviour to run on.
class RoutineHost : public eng::Behaviour {};

class StartupTest : public ::testing::Test {
protected:
    DataFolder data;
};

// ---- the choice of the first level -------------------------------------------------

struct ChoiceCase {
    const char* name;
    bool preludeCompleted;
    // Parts are separated by colons and the first names the level. "Keep:C2:S1=C2" leads to Keep,
    // while "Keep:C2" has too few parts and is not followed.
    const char* progress;
    LevelName lastPlayed;
    LevelName first;
};

class FirstLevelTest : public StartupTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(FirstLevelTest, FollowsTheProgressThenTheLastLevelSelect) {
    const ChoiceCase& c = GetParam();
    LevelManager& levels = LevelManager::Instance();
    // Completion is stored as a number, and everything the choice depends on has to be in place
    // before the routine starts.
    levels.levelData()[LevelName::Prelude].completed = c.preludeCompleted ? 1 : 0;
    LevelManager::SetLastPlayedLevel(c.lastPlayed);
    LevelProgress::SaveGameIO::Save(c.progress, 12);

    auto* host = eng::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartRoutine(GameStartLogic::StartLoadAfterAFrame());
    EXPECT_TRUE(levels.recordedLoads.empty()); // it waits a frame first
    eng::World::Get().RunFrame(1.0f / 60);
    // Compared as a whole list, so a second load would fail here as well as a wrong one.
    EXPECT_EQ(levels.recordedLoads, std::vector<LevelName>{c.first});

    // A new player is recorded by these two events in this order; with Prelude completed nothing
    // may be recorded.
    const std::vector<std::string> newGame = {"NewGameStarted", "FirstTimeUserExperienceStarted"};
    EXPECT_EQ(VelmoraTelemetry::Recorded(), c.preludeCompleted ? std::vector<std::string>{} : newGame);
}

// With LevelSelectExpansion as the last level, valid progress still gives Keep, and "NONE" gives
// the expansion hub. Volcano is not returned to: any last level here other than the expansion hub
// ends in LevelSelect.
INSTANTIATE_TEST_SUITE_P(
    Choices, FirstLevelTest,
    ::testing::Values(
        ChoiceCase{"ProgressWinsOverTheLastLevelSelect", true, "Keep:C2:S1=C2", LevelName::LevelSelectExpansion,
                   LevelName::Keep},
        ChoiceCase{"NoProgressAndTheExpansionHub", true, "NONE", LevelName::LevelSelectExpansion,
                   LevelName::LevelSelectExpansion},
        ChoiceCase{"NoProgressAndAnotherLevel", true, "NONE", LevelName::Volcano, LevelName::LevelSelect},
        ChoiceCase{"ProgressOfTooFewParts", true, "Keep:C2", LevelName::Keep, LevelName::LevelSelect},
        ChoiceCase{"ProgressOfAnUnknownLevel", true, "Nowhere:C2:S1=C2", LevelName::Keep, LevelName::LevelSelect},
        ChoiceCase{"ANewPlayerStartsInPreludeWhateverIsStored", false, "Keep:C2:S1=C2",
                   LevelName::LevelSelectExpansion, LevelName::Prelude}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, ProgressNamingTheStartUpSceneIsNotFollowed) {
    // Without this the choice would be Prelude whatever the progress says, and the scene name
    // would not be tested.
    LevelManager::Instance().levelData()[LevelName::Prelude].completed = 1;
    LevelProgress::SaveGameIO::Save("PreGameLogic:C1:S1=C1", 0);
    eng::LogCapture log;
    EXPECT_EQ(GameStartLogic::ChooseFirstLevel(), LevelName::LevelSelect);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "names the start-up scene"));
}

// ---- the first scene -----------------------------------------------------------------

TEST_F(StartupTest, TheFirstSceneSetsUpTheDisplayKeepsTheScreenAwakeAndOpensTheSignIn) {
    EXPECT_FALSE(GameStartLogic::qualitySetUp());
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("PreGameLogic"));
    EXPECT_TRUE(GameStartLogic::qualitySetUp());
    EXPECT_EQ(eng::Screen::sleepTimeout(), eng::SleepTimeout::NeverSleep);
    // The display and sleep settings are checked before this frame, so they must come from the
    // scene load itself; the sign-in scene may take the frame.
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "VelmoraLogin");
}

TEST_F(StartupTest, SollariStartsTheLoadOnceItsVideoEnds) {
    auto* video = eng::GameObject::Create("Video")->AddComponent<SollariVideo>();
    auto* splash = eng::GameObject::Create("Splash")->AddComponent<SollariSplashLogic>();
    splash->_sollariVideo = video;
    // A splash without a video must not start a load by itself: the list stays empty now and holds
    // a single load at the end.
    auto* silent = eng::GameObject::Create("NoVideo")->AddComponent<SollariSplashLogic>();
    (void)silent;
    eng::World::Get().RunFrames(3);
    EXPECT_TRUE(LevelManager::Instance().recordedLoads.empty());

    video->VideoComplete();
    video->VideoComplete(); // once only
    // No subscriber is left, so a further completion would reach nobody.
    EXPECT_EQ(video->OnVideoCompleted.count(), 0u);
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(LevelManager::Instance().recordedLoads, std::vector<LevelName>{LevelName::Prelude});
}

} // namespace
