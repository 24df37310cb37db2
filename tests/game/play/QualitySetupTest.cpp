// The first scene sets up display quality once: the display settings with
// anti-aliasing 2 and the device utilities' frame rate.
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/device/PerformanceSettings.h"
#include "tests/support/DataFolder.h"

namespace {

TEST(QualitySetup, TheFirstSceneAppliesTheDisplaySettingsDefaultsInPortrait) {
    DataFolder data;
    eng::SettingsStore::SetInt("frameRate", 30);
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("PreGameLogic"));
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_TRUE(QLCommon::PerformanceSettings::Instance().isInitialised());
    EXPECT_EQ(eng::QualitySettings::antiAliasing(), 2);
    EXPECT_EQ(eng::Screen::targetFrameRate(), 60) << "a stored choice counts only in landscape";
}

} // namespace
