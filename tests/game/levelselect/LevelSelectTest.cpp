// The level-select tower over preset catalogue states, the door states, the
// title keys and the new-chapters highlight.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/camera/CameraPanController.h"
#include "game/levels/LevelManager.h"
#include "game/levelselect/Highlight.h"
#include "game/levelselect/LevelSelectLogic.h"
#include "game/levelselect/LevelTextSetter.h"
#include "game/levelselect/LevelUnlockLogic.h"
#include "game/levelselect/UnlockableLevel.h"
#include "game/levelselect/WorldSelectLogic.h"
#include "tests/support/CountingVelmoraSession.h"
#include "game/movers/AutoRotator.h"
#include "game/pieces/Rotatable.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/scene/GameScene.h"
#include "game/services/AppReview.h"
#include "game/ui/UIText.h"
#include "SequenceProbe.h"

using eng::GameObject;

namespace {

// One door with the three sequences it can start. Each has its own counter, so a test can tell a
// first completion from a repeated one and both from an unlock.
struct Door {
    UnlockableLevel* door = nullptr;
    Counted unlock, firstComplete, complete;
};

// The order matters twice. CompleteUpTo walks the table until it meets the given level, and the
// expected tower angles follow the position: Spire at index 4 stands at 4 * 36 = 144 degrees and
// Zen at index 9 at 324.
constexpr LevelName kMainLevels[] = {LevelName::Prelude, LevelName::Intro,    LevelName::Draggers,
                                     LevelName::GripRotate, LevelName::Spire, LevelName::Labyrinth,
                                     LevelName::Keep,    LevelName::InsideBox, LevelName::Descent,
                                     LevelName::Zen};

// The tower with one door per main-chapter level, a snap step of 36 degrees.
class TowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::World::Get().ChangeSceneNow("LevelSelect", [](eng::Scene&) { return true; }));
        for (LevelName level : kMainLevels) {
            const std::string name = LevelManager::Instance().GetLevelName(level);
            Door d;
            d.door = GameObject::Create("Door " + name)->AddComponent<UnlockableLevel>();
            d.door->levelName = level;
            d.unlock = CountingSequence(name + " unlock");
            d.firstComplete = CountingSequence(name + " first complete");
            d.complete = CountingSequence(name + " complete");
            d.door->unlockSequence = d.unlock.sequence;
            d.door->firstCompleteSequence = d.firstComplete.sequence;
            d.door->completeSequence = d.complete.sequence;
            // The map receives a copy of the door record. The tests read the run counts through
            // this copy, so a counter must stay tied to its sequence when it is copied.
            doors[level] = d;
        }
        GameObject* tower = GameObject::Create("Tower");
        rotator = tower->AddComponent<Rotatable>();
        // Ten doors at 36 degrees fill one full turn.
        rotator->snapAngle = 36.0f;
        normal = CountingSequence("normal");
        finale = CountingSequence("finale");
        toWorldSelect = CountingSequence("to world select");
        finaleRotator = GameObject::Create("Finale rotator")->AddComponent<AutoRotator>();
        finaleRotator->endAngle = 250.0f;
        ground = GameObject::Create("Finale ground");
        // The logic is only wired up here, not started. Each test first sets the catalogue, the
        // last played level and the static requests, because arrival reads them.
        logic = GameObject::Create("Unlock logic")->AddComponent<LevelUnlockLogic>();
        logic->rotator = rotator;
        logic->normalSequence = normal.sequence;
        logic->finaleSequence = finale.sequence;
        logic->normalToWorldSelectSequence = toWorldSelect.sequence;
        logic->finaleAutoRotator = finaleRotator;
        logic->finaleGround = ground;
    }

    // Marks levels completed and their unlocks shown, up to and including the given one:
    // CompleteUpTo(LevelName::Intro) covers Prelude and Intro. A level that is not in the table
    // would complete all ten.
    static void CompleteUpTo(LevelName last) {
        for (LevelName level : kMainLevels) {
            LevelManager::Instance().SetLevelCompleted(level);
            LevelManager::Instance().SetHasShownLevelUnlock(level);
            if (level == last) break;
        }
    }

    // The scene's start: the wake rule, the doors collected, the arrival refresh.
    void Arrive() {
        logic->Awake();
        logic->Start();
    }

    // Adds first and repeated completions over all doors, so a result of zero rules out both
    // kinds.
    int FirstCompleteRuns() const {
        int n = 0;
        for (const auto& [level, d] : doors) n += d.firstComplete.runs() + d.complete.runs();
        return n;
    }

    std::map<LevelName, Door> doors;
    Rotatable* rotator = nullptr;
    Counted normal, finale, toWorldSelect;
    AutoRotator* finaleRotator = nullptr;
    GameObject* ground = nullptr;
    LevelUnlockLogic* logic = nullptr;
};

// The level select is no door of its own, so the tower falls back to the first one at angle 0.
TEST_F(TowerTest, FirstArrivalFacesThePreludeDoorAndRunsNoCompletion) {
    LevelManager::SetLastPlayedLevel(LevelName::LevelSelect);
    Arrive();
    EXPECT_FLOAT_EQ(rotator->currentAngle(), 0.0f);
    EXPECT_FLOAT_EQ(rotator->maxRotation, 339.0f);
    // The doors were never handed to the logic. It finds them in the scene during arrival, so they
    // have to exist before Arrive is called.
    EXPECT_EQ(logic->unlockableLevels.size(), std::size(kMainLevels));
    EXPECT_EQ(normal.runs(), 1);
    EXPECT_EQ(FirstCompleteRuns(), 0);
    EXPECT_FALSE(ground->activeSelf());
}

// The arrival hands the scene its display and UI settings: the two dimming
// events, the camera rig's zoom off, the profile button shown (hidden when a
// door is chosen, and not shown at all under the ending).
TEST_F(TowerTest, ArrivalWiresDimmingZoomAndTheProfileButton) {
    // The scene root and the camera rig are created before Arrive, since arrival is when the logic
    // subscribes to the dimming events and turns off the zoom.
    auto* root = GameObject::Create("GameScene")->AddComponent<GameScene>();
    auto* camera = GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
    auto* rig = camera->gameObject()->AddComponent<CameraPanController>();
    auto* select = GameObject::Create("Select")->AddComponent<LevelSelectLogic>();
    CountingVelmoraSession* session = CountingVelmoraSession::Create();
    // References rather than copies, so the later checks see the session's current counts.
    const int& shown = session->shown;
    const int& hidden = session->hidden;
    // A starting value that differs from both expected results, so each event has to change the
    // setting for its check to pass.
    eng::Screen::SetSleepTimeout(30);
    Arrive();
    EXPECT_FALSE(rig->allowZoom);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 0);

    root->GetEventHandler(SceneEvent::DisableScreenDimming)->Send();
    EXPECT_EQ(eng::Screen::sleepTimeout(), eng::SleepTimeout::NeverSleep);
    root->GetEventHandler(SceneEvent::EnableScreenDimming)->Send();
    EXPECT_EQ(eng::Screen::sleepTimeout(), eng::SleepTimeout::SystemSetting);

    select->SelectLevel(LevelName::Intro);
    EXPECT_EQ(hidden, 1);

    // Gone with its scene, the tower no longer answers the events.
    eng::Screen::SetSleepTimeout(30);
    // Destroyed at once, so that the logic is already gone when the next event is sent. The
    // timeout staying at 30 shows that no handler of it was left behind.
    eng::World::Get().DestroyImmediate(logic->gameObject());
    root->GetEventHandler(SceneEvent::DisableScreenDimming)->Send();
    EXPECT_EQ(eng::Screen::sleepTimeout(), 30);

    // Under the ending the button stays hidden.
    logic = GameObject::Create("Ending logic")->AddComponent<LevelUnlockLogic>();
    // This new logic gets none of the rotator, sequences or ground assigned in SetUp, so arrival
    // under the ending also has to cope without them. The count of 1 checked below is still the
    // one from the first arrival.
    logic->forceShowEnding = true;
    Arrive();
    EXPECT_EQ(shown, 1);
}

// Works out the expected state of every door from the catalogue and then names three doors
// outright, so that a mistake in the loop's own rule would not pass unnoticed.
TEST_F(TowerTest, DoorStatesFollowTheCatalogue) {
    CompleteUpTo(LevelName::Intro);
    Arrive();
    const LevelManager& levels = LevelManager::Instance();
    for (const auto& [level, d] : doors) {
        UnlockableLevel::LevelUnlockState expected = UnlockableLevel::LevelUnlockState::Invisible;
        if (levels.IsLevelUnlocked(level)) {
            expected = UnlockableLevel::LevelUnlockState::Unlocked;
        } else {
            // A single unlocked precursor is enough to make a closed door visible as Locked. With
            // none, it stays Invisible.
            for (LevelName p : levels.GetLevelPrecursors(level))
                if (levels.IsLevelUnlocked(p)) expected = UnlockableLevel::LevelUnlockState::Locked;
        }
        EXPECT_EQ(d.door->state(), expected) << levels.GetLevelName(level);
    }
    // With Prelude and Intro completed, Draggers is open, GripRotate is visible but locked, and
    // Zen is too far ahead to be seen.
    EXPECT_EQ(doors[LevelName::Draggers].door->state(), UnlockableLevel::LevelUnlockState::Unlocked);
    EXPECT_EQ(doors[LevelName::GripRotate].door->state(), UnlockableLevel::LevelUnlockState::Locked);
    EXPECT_EQ(doors[LevelName::Zen].door->state(), UnlockableLevel::LevelUnlockState::Invisible);

    logic->ActivateDebugMode();
    EXPECT_EQ(doors[LevelName::Zen].door->state(), UnlockableLevel::LevelUnlockState::Unlocked);
    // Debug mode opens doors without changing the catalogue, so the refresh on leaving it hides
    // Zen again.
    logic->DeActivateDebugMode();
    EXPECT_EQ(doors[LevelName::Zen].door->state(), UnlockableLevel::LevelUnlockState::Invisible);
    EXPECT_EQ(normal.runs(), 1) << "a reset refresh starts no arrival sequence";
}

TEST_F(TowerTest, SpireCompletedForTheFirstTimeUnlocksLabyrinthOnce) {
    CompleteUpTo(LevelName::GripRotate);
    // Spire is completed without being marked as shown, unlike the levels before it. This is the
    // state right after a level is finished for the first time.
    LevelManager::Instance().SetLevelCompleted(LevelName::Spire);
    LevelManager::SetLastPlayedLevel(LevelName::Spire);
    LevelManager::Instance().showLevelComplete = true;
    Arrive();
    EXPECT_FLOAT_EQ(rotator->currentAngle(), 144.0f);
    EXPECT_EQ(doors[LevelName::Spire].firstComplete.runs(), 1);
    EXPECT_EQ(doors[LevelName::Spire].complete.runs(), 0);

    // The unlock is a separate step after arrival. It takes the level that follows the last played
    // one, records its unlock as shown and runs its door's sequence. The record is what stops the
    // second call below.
    logic->StartNextLevelUnlockSequence();
    EXPECT_TRUE(LevelManager::Instance().HasShownLevelUnlock(LevelName::Labyrinth));
    EXPECT_EQ(doors[LevelName::Labyrinth].unlock.runs(), 1);
    EXPECT_TRUE(doors[LevelName::Labyrinth].door->animationTriggeredBySequence);
    logic->StartNextLevelUnlockSequence();
    EXPECT_EQ(doors[LevelName::Labyrinth].unlock.runs(), 1) << "an unlock already shown does not run again";

    // Another refresh facing the same door now plays the ordinary completion sequence, while the
    // first-time one stays at a single run.
    logic->UpdateRotator(false);
    EXPECT_EQ(doors[LevelName::Spire].complete.runs(), 1);
    EXPECT_EQ(doors[LevelName::Spire].firstComplete.runs(), 1);
}

// The expansion has no door on the tower, so the tower turns to the furthest door that is open.
// With Spire completed, that is Labyrinth.
TEST_F(TowerTest, ReturningFromTheExpansionFacesTheHighestUnlockedDoor) {
    CompleteUpTo(LevelName::Spire);
    LevelManager::SetLastPlayedLevel(LevelName::LevelSelectExpansion);
    LevelManager::Instance().showLevelComplete = true;
    Arrive();
    // Arrival replaces the expansion as last played level, so a later refresh does not treat it as
    // another return.
    EXPECT_EQ(LevelManager::LastPlayedLevel(), LevelName::LevelSelect);
    // The angle comes from the logic's own helper, so this checks which door was chosen and not
    // how its angle is calculated.
    EXPECT_FLOAT_EQ(rotator->currentAngle(), LevelUnlockLogic::DoorAngle(36.0f, LevelName::Labyrinth));
    // showLevelComplete is set, yet no completion may play, because the player comes back from the
    // expansion and not from one of these levels.
    EXPECT_EQ(FirstCompleteRuns(), 0);
}

// The request is a static flag that arrival uses up: the passage runs in place of the normal
// sequence, the flag is cleared, and the next refresh is an ordinary one.
TEST_F(TowerTest, TheRequestedPassageReplacesTheNormalSequenceOnce) {
    LevelUnlockLogic::doNormalToWorldSelectSequence = true;
    Arrive();
    EXPECT_EQ(toWorldSelect.runs(), 1);
    EXPECT_EQ(normal.runs(), 0);
    EXPECT_FALSE(LevelUnlockLogic::doNormalToWorldSelectSequence);
    logic->UpdateRotator(false);
    EXPECT_EQ(normal.runs(), 1);
}

TEST_F(TowerTest, CompletingZenShowsTheFinaleOnceAcrossDebugRefreshes) {
    CompleteUpTo(LevelName::Zen);
    LevelManager::SetLastPlayedLevel(LevelName::Zen);
    LevelManager::Instance().showLevelComplete = true;
    LevelManager::Instance().showEnding = true;
    Arrive();
    EXPECT_FLOAT_EQ(rotator->currentAngle(), 324.0f);
    // The tower's lower limit is taken from the end angle of the finale's rotator, set to 250 in
    // SetUp.
    EXPECT_FLOAT_EQ(rotator->minRotation, 250.0f);
    EXPECT_TRUE(ground->activeSelf());
    // Arrival clears the request for the ending, so a later visit does not start it again by
    // itself.
    EXPECT_FALSE(LevelManager::Instance().showEnding);
    EXPECT_EQ(finale.runs(), 1);
    EXPECT_EQ(normal.runs(), 0);
    EXPECT_EQ(FirstCompleteRuns(), 0);

    // Three refreshes in a row, with debug mode entered twice, must neither restart the finale nor
    // hide its ground.
    logic->ActivateDebugMode();
    logic->ActivateDebugMode();
    logic->DeActivateDebugMode();
    EXPECT_EQ(finale.runs(), 1);
    EXPECT_TRUE(ground->activeSelf());
}

TEST_F(TowerTest, ThePostArrivalReviewIsLimitedToOnceADay) {
    // The flag is static and may still be set from earlier, so it is cleared first. The test then
    // uses it as a sign of whether the call got past its check that Draggers is completed.
    AppReview::limitOnceADayForDebug = false;
    logic->PostNormalLevelSelectSequence();
    EXPECT_FALSE(AppReview::limitOnceADayForDebug) << "nothing before Draggers is completed";
    CompleteUpTo(LevelName::Draggers);
    logic->PostNormalLevelSelectSequence();
    EXPECT_TRUE(AppReview::limitOnceADayForDebug);
}

TEST(WorldSelect, TheExpansionOpensWithVolcanoUntilItsUnlockWasShown) {
    struct Case {
        const char* scene;
        bool volcanoShown;
        int reselected, toExpansion, volcano;
    };
    // The last three columns are the expected runs for a tap on the expansion. In the tower the
    // choice between Volcano and the expansion depends on whether the unlock was shown; in the
    // expansion itself the tap only reselects the current world.
    const Case table[] = {
        {"LevelSelect", false, 0, 0, 1},
        {"LevelSelect", true, 0, 1, 0},
        {"LevelSelectExpansion", true, 1, 0, 0},
    };
    for (const Case& c : table) {
        ASSERT_TRUE(eng::World::Get().ChangeSceneNow(c.scene, [](eng::Scene&) { return true; }));
        // The loop only ever sets this mark and does not clear it, so the row that needs Volcano
        // unshown has to come first.
        if (c.volcanoShown) LevelManager::Instance().SetHasShownLevelUnlock(LevelName::Volcano);
        auto* world = GameObject::Create("World select")->AddComponent<WorldSelectLogic>();
        Counted reselected = CountingSequence("reselected"), toExpansion = CountingSequence("to expansion"),
                volcano = CountingSequence("volcano"), toOriginal = CountingSequence("to original");
        world->current_World_Reselected = reselected.sequence;
        world->go_To_Expansion = toExpansion.sequence;
        world->play_Volcano = volcano.sequence;
        world->go_To_Original = toOriginal.sequence;
        world->TouchedExpansion();
        EXPECT_EQ(reselected.runs(), c.reselected) << c.scene;
        EXPECT_EQ(toExpansion.runs(), c.toExpansion) << c.scene;
        EXPECT_EQ(volcano.runs(), c.volcano) << c.scene;
        // The second tap comes after the other counts are checked, because in the tower it
        // reselects the current world and could disturb them. Only the expansion leads back to the
        // original world.
        world->TouchedOriginal();
        const bool onMain = std::string(c.scene) == "LevelSelect";
        EXPECT_EQ(toOriginal.runs(), onMain ? 0 : 1) << c.scene;
    }
}

// None stands for no next level. It is the answer for None itself, for Zen as the last main level,
// and for Volcano, since expansion levels have no successor here.
TEST(NextPlayableLevel, SkipsTheLevelSelectAndEndsAtZen) {
    const std::pair<LevelName, LevelName> table[] = {
        {LevelName::None, LevelName::None},          {LevelName::Prelude, LevelName::Intro},
        {LevelName::Intro, LevelName::Draggers},     {LevelName::Spire, LevelName::Labyrinth},
        {LevelName::Descent, LevelName::Zen},        {LevelName::Zen, LevelName::None},
        {LevelName::Volcano, LevelName::None},
    };
    for (const auto& [from, next] : table)
        EXPECT_EQ(LevelUnlockLogic::GetNextPlayableLevel(from), next) << static_cast<int>(from);
}

TEST(LevelTitles, KeysComeFromTheLevelNameAndChapter) {
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("LevelSelect", [](eng::Scene&) { return true; }));
    auto* setter = GameObject::Create("Texts")->AddComponent<LevelTextSetter>();
    setter->chapterTitle = GameObject::Create("Chapter")->AddComponent<UIText>();
    setter->levelName = GameObject::Create("Name")->AddComponent<UIText>();
    setter->levelSubTitle = GameObject::Create("Subtitle")->AddComponent<UIText>();
    setter->expansionChapterTitle = GameObject::Create("Exp chapter")->AddComponent<UIText>();
    setter->expansionLevelName = GameObject::Create("Exp name")->AddComponent<UIText>();
    const LevelManager& levels = LevelManager::Instance();

    setter->SetTextForLevel(LevelName::GripRotate);
    // The chapter number is read from the catalogue, so the test survives a renumbering. A number
    // of 0 means no chapter and expects a blank title; 2 would expect "$(ch2_title)".
    const std::string n = std::to_string(levels.GetLevelChapterNumber(LevelName::GripRotate));
    EXPECT_EQ(setter->levelName->text(), "$(level_griprotate_name)");
    EXPECT_EQ(setter->levelSubTitle->text(), "$(level_griprotate_subtitle)");
    EXPECT_EQ(setter->chapterTitle->text(), n == "0" ? "" : "$(ch" + n + "_title)");

    // Expansion levels write to their own pair of texts and use the "exp" prefix for the chapter
    // key.
    setter->SetTextForLevel(LevelName::Volcano);
    const std::string e = std::to_string(levels.GetLevelChapterNumber(LevelName::Volcano));
    EXPECT_EQ(setter->expansionChapterTitle->text(), "$(exp" + e + "_title)");
    EXPECT_EQ(setter->expansionLevelName->text(), "$(level_volcano_name)");
    EXPECT_EQ(setter->levelName->text(), "$(level_griprotate_name)") << "main texts stay for an expansion level";

    // Only the subtitle is switched off. When Intro is set it must keep the GripRotate key, which
    // shows that inactive texts are skipped.
    setter->levelSubTitle->gameObject()->SetActive(false);
    setter->SetTextForLevel(LevelName::Intro);
    EXPECT_EQ(setter->levelSubTitle->text(), "$(level_griprotate_subtitle)") << "a hidden text is left alone";
}

// Versions are compared part by part as numbers: 2.10.0 is newer than 2.3.0 because 10 is greater
// than 3, although it sorts lower as text. A missing last part does not make 2.3 older. Text that
// cannot be read as a version, including a number too large for an integer, counts as older, so
// the highlight shows.
TEST(HighlightVersion, StoredVersionsOlderThanTheLatestShow) {
    const std::pair<const char*, bool> table[] = {
        {"2.2.9", true}, {"2.3.0", false}, {"2.10.0", false}, {"2.3", false}, {"1", true},
        {"garbage", true}, {"", true}, {"2..3", true}, {"2.3.0-beta", true}, {"99999999999999999999", true},
    };
    for (const auto& [stored, older] : table) EXPECT_EQ(Highlight::IsOlderVersion(stored, "2.3.0"), older) << stored;
}

TEST(HighlightVersion, ATapIsRememberedUntilTheLatestVersionRises) {
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("LevelSelect", [](eng::Scene&) { return true; }));
    auto* highlight = GameObject::Create("Highlight")->AddComponent<Highlight>();
    highlight->highLightHasTappedKey = "worldSelectTapped";
    // The main-game condition is switched off so that the first three starts depend on the stored
    // version alone.
    highlight->mainGameCompleteRequired = false;
    SharedPlayerPrefs::SetString("worldSelectTapped", "2.3.0");
    highlight->Start();
    EXPECT_TRUE(highlight->hasTapped);
    // The stored tap is unchanged, but it now belongs to an older version than the latest, so the
    // next Start treats the highlight as not yet tapped.
    highlight->_latestHighlightVersion = "2.4.0";
    highlight->Start();
    EXPECT_FALSE(highlight->hasTapped);
    SharedPlayerPrefs::SetString("worldSelectTapped", "not a version");
    highlight->Start();
    EXPECT_FALSE(highlight->hasTapped);
    // With the main game unfinished the highlight reports itself as tapped, even though the stored
    // text still counts as older. This condition therefore takes priority over the version check.
    highlight->mainGameCompleteRequired = true;
    highlight->Start();
    EXPECT_TRUE(highlight->hasTapped) << "waits for the main game to be complete";
}

} // namespace
