/*
 * Takes the game from its first scene to the first level. Awake applies the display settings and
 * Start opens the sign-in scene, so this component's own flow ends there; LaunchGame is the direct
 * route, which prepares the level and user data and then runs StartLoadAfterAFrame on this
 * component. ChooseFirstLevel makes the choice for that routine. The settings step is shared with
 * GameScene through a hook and guarded by one flag.
 */
#include "game/startup/GameStartLogic.h"

#include "engine/core/Reset.h"
#include "engine/reflect/Enum.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/checkpoints/LevelProgress.h"
#include "game/core/D.h"
#include "game/device/DeviceUtils.h"
#include "game/device/PerformanceSettings.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/scene/GameScene.h"
#include "game/services/Analytics.h"

namespace {
// Makes SetupQuality a one-time step whichever caller comes first; the registered reset clears it,
// so the next call after a reset applies the settings again.
bool s_qualitySetUp = false;
const eng::ResetRegistration s_reset(100, [] { s_qualitySetUp = false; });
// Every scene root sets up the display settings too, in case it comes first.
const bool s_hookInstalled = (GameScene::hooks().setupQuality = [] { GameStartLogic::SetupQuality(); }, true);
} // namespace

void GameStartLogic::Reflect(eng::TypeBuilder<GameStartLogic>& t) { t.Base<eng::Behaviour>(); }

bool GameStartLogic::qualitySetUp() { return s_qualitySetUp; }

void GameStartLogic::SetupQuality() {
    if (s_qualitySetUp) return;
    // Anti-aliasing level 2 and the device's highest frame rate, unless the
    // player chose otherwise (landscape only).
    QLCommon::PerformanceSettings::Instance().Init(2, CorvaneCommon::DeviceUtils::Instance().GetMaxFPS());
    s_qualitySetUp = true;
}

void GameStartLogic::Awake() {
    SetupQuality();
    eng::Screen::SetSleepTimeout(eng::SleepTimeout::NeverSleep);
}

void GameStartLogic::Start() { LaunchGameForVelmora(); }

void GameStartLogic::LaunchGameForVelmora() { eng::SceneManager::LoadScene(kSignInScene); }

// The level manager and the user data come before the routine, because ChooseFirstLevel reads the
// unlock state and the stored progress.
void GameStartLogic::LaunchGame() {
    LevelManager::Instance();
    UserDataController::Instance().Initialise();
    StartRoutine(StartLoadAfterAFrame());
}

void GameStartLogic::LaunchGameForAndroid() { LaunchGame(); }

LevelName GameStartLogic::ChooseFirstLevel() {
    LevelManager& levels = LevelManager::Instance();
    if (!levels.IsLevelUnlocked(LevelName::LevelSelect)) return LevelName::Prelude;
    LevelName level = LevelProgress::GetLastCheckpointLevel();
    if (level == LevelName::PreGameLogic) {
        // That is this scene: the stored progress is damaged, and following it would start over for ever.
        D::Error("The stored level progress names the start-up scene; it is not followed");
        // None makes damaged progress count as no progress, so the choice falls through to the
        // last played level below.
        level = LevelName::None;
    }
    if (level != LevelName::None) return level;
    return LevelManager::LastPlayedLevel() == LevelName::LevelSelectExpansion ? LevelName::LevelSelectExpansion
                                                                              : LevelName::LevelSelect;
}

eng::Routine GameStartLogic::StartLoadAfterAFrame() {
    // Nothing below runs until the next frame, so the unlock test and the level choice use the
    // state of that moment.
    co_yield eng::NextFrame{};
    // ChooseFirstLevel makes the same test first, so a start reported here is one that loads
    // Prelude.
    if (!LevelManager::Instance().IsLevelUnlocked(LevelName::LevelSelect))
        Analytics::LogVelmoraFirstTimeUserExperienceStart(); // a new game
    LevelManager::Instance().LoadLevel(ChooseFirstLevel());
}

ENG_REGISTER_TYPE(GameStartLogic);
