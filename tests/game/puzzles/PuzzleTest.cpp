// Puzzle pieces: the combination lock's tolerance and wrap, lamps and the
// trigger over them, toggle sets, orientation pairs and stored secrets.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/levels/LevelManager.h"
#include "game/pieces/Rotatable.h"
#include "game/puzzles/CombinationLock.h"
#include "game/puzzles/Lamp.h"
#include "game/puzzles/MultiLampTrigger.h"
#include "game/puzzles/RotationDebug.h"
#include "game/puzzles/SecretObject.h"
#include "game/puzzles/ToggleSet.h"

using eng::GameObject;

namespace {

// Steps the world by n frames of a fixed sixtieth of a second. The tests advance time by hand, so
// a component's per-frame work happens only inside such a call; with no argument a single frame
// runs.
void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

// Builds one Rotatable per angle, runs a frame, and only then sets the angles. The lock is created
// last, so its first frame already finds the rotators, their angles and the solution in place. The
// two lists may differ in length, which one test below relies on.
CombinationLock* Lock(const std::vector<float>& angles, const std::vector<float>& solution) {
    std::vector<Rotatable*> pieces;
    for (std::size_t i = 0; i < angles.size(); ++i) pieces.push_back(GameObject::Create("Piece")->AddComponent<Rotatable>());
    Frames();
    for (std::size_t i = 0; i < angles.size(); ++i) pieces[i]->SetCurrentAngle(angles[i]);
    auto* lock = GameObject::Create("Lock")->AddComponent<CombinationLock>();
    for (Rotatable* piece : pieces) lock->rotators.emplace_back(piece);
    lock->solution = solution;
    return lock;
}

} // namespace

TEST(CombinationLockTest, FiresWithinOneDegreeWrappedRound) {
    // The first row is exactly one degree off on both pieces, 10 against 11 and 90 against 89, and
    // still fires, so the limit itself counts; 11.01 is just past it. Across the wrap, 359.5
    // against 0 is half a degree and 0.5 against 359.6 is 0.9. The second row also shows that one
    // matching piece out of two is not enough.
    struct Case {
        std::vector<float> angles, solution;
        bool fires;
    } cases[] = {
        {{10.0f, 90.0f}, {11.0f, 89.0f}, true},
        {{10.0f, 90.0f}, {11.01f, 90.0f}, false},
        {{359.5f}, {0.0f}, true},
        {{0.5f}, {359.6f}, true},
        {{180.0f}, {0.0f}, false},
    };
    for (const Case& c : cases) {
        CombinationLock* lock = Lock(c.angles, c.solution);
        // The lock compares angles during a frame, so solved can be read only after this one.
        Frames();
        EXPECT_EQ(lock->solved, c.fires) << c.angles[0] << " vs " << c.solution[0] << ", at "
                                         << lock->rotators[0]->currentAngle();
    }
    // The sign runs from the first angle to the second by the short way: 350 to 10 is 20 forward
    // through 0, and swapping them gives -20. At exactly half a turn both ways are equally long,
    // and the result is positive 180.
    EXPECT_FLOAT_EQ(CombinationLock::SignedAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(CombinationLock::SignedAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(CombinationLock::SignedAngle(0.0f, 180.0f), 180.0f);
}

TEST(CombinationLockTest, ASolutionShorterThanTheRotatorsLogsAndNeverFires) {
    eng::LogCapture log;
    // Two pieces against one solution angle. The single angle given does match its piece, so the
    // missing second one is what keeps the lock shut.
    CombinationLock* lock = Lock({0.0f, 0.0f}, {0.0f});
    // Three frames and one error: the mismatch is reported once, not again on each frame.
    Frames(3);
    EXPECT_FALSE(lock->solved);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

TEST(LampTest, LampsSwitchTheirFormsAndTheTriggerFiresOnceAllAreLit) {
    std::vector<Lamp*> lamps;
    auto* trigger = GameObject::Create("Lamps")->AddComponent<MultiLampTrigger>();
    for (int i = 0; i < 2; ++i) {
        auto* lamp = GameObject::Create("Lamp")->AddComponent<Lamp>();
        // The forms are plain objects wired in by hand; the lamp switches between them by their
        // active state.
        lamp->onObject = GameObject::Create("On");
        lamp->offObject = GameObject::Create("Off");
        lamps.push_back(lamp);
        trigger->lamps.emplace_back(lamp);
    }
    lamps[0]->TurnOn();
    EXPECT_TRUE(lamps[0]->onObject->activeSelf());
    EXPECT_FALSE(lamps[0]->offObject->activeSelf());
    lamps[1]->TurnOn();
    // Not polled: only CheckNow fires it.
    Frames(2);
    // Both lamps have been lit for two frames here and the flag is still down.
    EXPECT_FALSE(trigger->_triggered);
    lamps[1]->TurnOff();
    EXPECT_FALSE(lamps[1]->onObject->activeSelf());
    // An explicit check also needs every lamp: with the second one off again it must not fire.
    trigger->CheckNow();
    EXPECT_FALSE(trigger->_triggered);
    // With polling on, the trigger looks at its lamps during a frame by itself, so lighting the
    // last lamp and running one frame is enough.
    trigger->pollForTrigger = true;
    lamps[1]->TurnOn();
    Frames();
    EXPECT_TRUE(trigger->_triggered);
}

TEST(ToggleTest, ShowOnlyHidesTheOthersAndAnIndexOutsideChangesNothing) {
    auto* controller = GameObject::Create("Toggles")->AddComponent<ToggleController>();
    std::vector<eng::Transform*> items;
    for (int i = 0; i < 3; ++i) {
        auto* set = GameObject::Create("Set")->AddComponent<ToggleSet>();
        GameObject* item = GameObject::Create("Item");
        item->transform()->SetParent(set->transform(), false);
        // The item starts at local y 0, so 0 means shown and -50 means hidden in the checks below.
        // The set moves its targets and does not deactivate them.
        set->inactivePosition = {0.0f, -50.0f, 0.0f};
        set->targets.emplace_back(item->transform());
        items.push_back(item->transform());
        controller->toggleSets.emplace_back(set);
    }
    controller->ShowOnly(2);
    EXPECT_FLOAT_EQ(items[0]->localPosition().y, -50.0f);
    EXPECT_FLOAT_EQ(items[1]->localPosition().y, -50.0f);
    EXPECT_FLOAT_EQ(items[2]->localPosition().y, 0.0f);
    // The capture starts after the valid call, so the one error counted below belongs to the bad
    // index.
    eng::LogCapture log;
    // With three sets the valid indexes are 0 to 2. The call must give up before it moves
    // anything: item 2 stays at 0 and item 0 stays at -50.
    controller->ShowOnly_3();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_FLOAT_EQ(items[2]->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(items[0]->localPosition().y, -50.0f);
    controller->ShowAll();
    EXPECT_FLOAT_EQ(items[0]->localPosition().y, 0.0f);
}

TEST(RotationDebugTest, AllTakeTheirGameplayOrientation) {
    auto* r = GameObject::Create("Turned")->AddComponent<RotationDebug>();
    r->eulerAnglesInEditor = {0.0f, 0.0f, 0.0f};
    r->eulerAnglesForGameplay = {0.0f, 90.0f, 0.0f};
    // Static call: it reaches the component without being handed it, which is why the test passes
    // no object here.
    RotationDebug::SetAllForGameplay();
    EXPECT_NEAR(r->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    RotationDebug::SetAllForEditor();
    EXPECT_NEAR(r->transform()->localEulerAngles().y, 0.0f, 1e-3f);
}

TEST(SecretObjectTest, ACollectedSecretIsHiddenAtTheNextVisitAndABadNumberIsLogged) {
    DataFolder data;
    // The fixtures folder has to be added before the load, or the scene name could not be resolved
    // there.
    eng::SceneManager::AddTestSceneFolder(TEST_FIXTURES_DIR);
    // The capture opens before the load so that errors from loading and from the first frame are
    // both counted.
    eng::LogCapture log;
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Intro"));
    Frames();
    // Secret 5 of a level with one: logged, stays shown, nothing stored.
    EXPECT_GE(log.Count(eng::LogLevel::Error), 1u);
    ASSERT_TRUE(GameObject::Find("WrongSecret"));
    // Collecting the badly numbered secret must be harmless: the count of found secrets stays at
    // 0.
    GameObject::Find("WrongSecret")->GetComponent<SecretObject>()->CollectSecret();
    EXPECT_EQ(LevelManager::Instance().GetLevelSecretsFound(LevelName::Intro), 0);
    GameObject* secret = GameObject::Find("Secret");
    ASSERT_TRUE(secret);
    secret->GetComponent<SecretObject>()->CollectSecret();
    EXPECT_TRUE(LevelManager::Instance().IsLevelSecretCollected(LevelName::Intro, 0));
    // The second load replaces the scene's objects, so the pointer held in secret must not be used
    // after this line. The object is looked up by name again instead.
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Intro"));
    Frames();
    EXPECT_EQ(GameObject::Find("Secret"), nullptr);  // inactive objects are not found
}
