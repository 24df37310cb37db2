// The whole start-up, from the first scene through the sign-in into a level,
// on a fresh data folder and again after a restart (every level type loads).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "game/checkpoints/LevelProgress.h"
#include "game/cloud/CloudService.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/services/VelmoraTelemetry.h"
#include "tests/support/DataFolder.h"

namespace {

class StartupTest : public ::testing::Test {
protected:
    DataFolder data;
};

// ---- the whole start-up --------------------------------------------------------------

// Frames from the first scene until the named scene is active (at most 60).
bool RunUntilScene(const std::string& scene, std::vector<std::string>* seen = nullptr) {
    for (int frame = 0; frame < 60; ++frame) {
        const std::string active = eng::SceneManager::ActiveSceneName();
        if (seen && (seen->empty() || seen->back() != active)) seen->push_back(active);
        if (active == scene) return true;
        eng::World::Get().RunFrame(1.0f / 60);
    }
    return false;
}

TEST_F(StartupTest, AFreshStartReachesPreludeAndARestartResumesTheStoredLevel) {
    std::vector<std::string> scenes;
    {
        eng::LogCapture log;
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("PreGameLogic"));
        ASSERT_TRUE(RunUntilScene("Prelude Export", &scenes));
        EXPECT_EQ(scenes, (std::vector<std::string>{"PreGameLogic", "VelmoraLogin", "LoadingScene", "Prelude Export"}));
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    }
    // The service outlived the loads and holds the shared store in its first slot.
    ASSERT_TRUE(CorvaneCommon::Cloud::CloudService::IsValid());
    EXPECT_TRUE(UserDataController::Instance().isInitialised());
    EXPECT_EQ(LevelManager::LastPlayedLevel(), LevelName::Prelude);
    EXPECT_EQ(VelmoraTelemetry::Recorded(), (std::vector<std::string>{"NewGameStarted", "FirstTimeUserExperienceStarted"}));

    // The player finishes Prelude and, later, stops inside Keep.
    LevelManager::Instance().SetLevelCompleted(LevelName::Prelude);
    LevelProgress::SaveGameIO::Save("Keep:C1:S1=C1", 42);
    const auto slotFile = data.path() / "CloudSave" / "Default" / "SaveSlot1_1.sav";
    ASSERT_TRUE(eng::Files::Exists(slotFile));
    auto slotBytes = eng::Files::ReadAll(slotFile);
    ASSERT_TRUE(slotBytes);
    EXPECT_NE(slotBytes->find("\"Prelude_complete\""), std::string::npos);

    // A new run of the game on the same data folder.
    eng::ResetRuntime();
    data.Use();
    scenes.clear();
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("PreGameLogic"));
    ASSERT_TRUE(RunUntilScene("Keep Export", &scenes));
    EXPECT_EQ(scenes, (std::vector<std::string>{"PreGameLogic", "VelmoraLogin", "LoadingScene", "Keep Export"}));
    EXPECT_TRUE(LevelManager::Instance().IsLevelCompleted(LevelName::Prelude));
    EXPECT_EQ(LevelManager::LastPlayedLevel(), LevelName::Keep);
    EXPECT_TRUE(VelmoraTelemetry::Recorded().empty()); // no new game this time
}

} // namespace
