// The two level-select scenes loaded from their files over preset catalogue
// states: the tower's doors, its turn and titles, and the hub's portals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/levelselect/LSEPortal.h"
#include "game/levelselect/LSEPortalManager.h"
#include "game/levelselect/UnlockableLevel.h"
#include "game/movers/AutoInterp.h"
#include "game/pieces/Rotatable.h"
#include "tests/support/DataFolder.h"

namespace {

using State = UnlockableLevel::LevelUnlockState;

void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

eng::GameObject* Door(const std::string& level) { return eng::GameObject::Find("Diorama/Tower/Door " + level); }

bool PanelShown(const std::string& level) {
    eng::Transform* panel = Door(level)->transform()->Find("Unlocked");
    return panel && panel->gameObject()->activeSelf();
}

void Complete(std::initializer_list<LevelName> levels) {
    for (LevelName level : levels) {
        LevelManager::Instance().SetLevelCompleted(level);
        LevelManager::Instance().SetHasShownLevelUnlock(level);
    }
}

// The stored progress is read when the first scene root wakes; the cases set
// theirs after that read.
class LevelSelectSceneTest : public ::testing::Test {
protected:
    void SetUp() override { UserDataController::Instance().Initialise(); }
    DataFolder data;
};

// Back from the Prelude, finished for the first time: the tower turns from
// the Prelude's step to Intro's and plays Intro's unlock; Draggers' door is
// locked (its precursor is open) and the doors after it are invisible.
TEST_F(LevelSelectSceneTest, AfterThePreludeTheTowerTurnsToIntroAndUnlocksIt) {
    eng::LogCapture log;
    LevelManager::Instance().SetLevelCompleted(LevelName::Prelude);
    LevelManager::SetLastPlayedLevel(LevelName::Prelude);
    LevelManager::Instance().showLevelComplete = true;
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("LevelSelect"));
    Frames(2);
    auto* tower = eng::GameObject::Find("Diorama/Tower")->GetComponent<Rotatable>();
    EXPECT_FLOAT_EQ(tower->currentAngle(), 0.0f) << "the arrival faces the Prelude's step";
    EXPECT_FALSE(PanelShown("Intro")) << "Intro stays closed until its unlock plays";
    Frames(120);
    EXPECT_FLOAT_EQ(tower->currentAngle(), 36.0f);
    // Turned to Intro, the tower shows the camera (on the diagonal x = z) Intro's door.
    const eng::Vector3 intro = Door("Intro")->transform()->position();
    EXPECT_NEAR(intro.x, -0.884f, 1e-3f);
    EXPECT_NEAR(intro.z, -0.884f, 1e-3f);
    EXPECT_TRUE(LevelManager::Instance().HasShownLevelUnlock(LevelName::Intro));
    EXPECT_TRUE(PanelShown("Intro"));
    const std::pair<const char*, State> doors[] = {
        {"Prelude", State::Unlocked}, {"Intro", State::Unlocked},   {"Draggers", State::Locked},
        {"GripRotate", State::Invisible}, {"Zen", State::Invisible},
    };
    for (const auto& [level, state] : doors) {
        EXPECT_EQ(Door(level)->GetComponent<UnlockableLevel>()->state(), state) << level;
        if (state != State::Unlocked) EXPECT_FALSE(PanelShown(level)) << level;
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

// Back from a level finished for the first time, the tower turns on from that
// level's door to the next one's and plays the next door's unlock.
TEST_F(LevelSelectSceneTest, BackFromALevelTheTowerTurnsOnToTheNextDoorAndUnlocksIt) {
    struct Case {
        LevelName finished, next;
        const char* nextDoor;
        float from, to;
    };
    const Case table[] = {
        {LevelName::Intro, LevelName::Draggers, "Draggers", 36.0f, 72.0f},
        {LevelName::Descent, LevelName::Zen, "Zen", 288.0f, 324.0f},
    };
    for (const Case& c : table) {
        eng::LogCapture log;
        for (int level = static_cast<int>(LevelName::Prelude); level < static_cast<int>(c.finished); ++level)
            Complete({static_cast<LevelName>(level)});
        LevelManager::Instance().SetLevelCompleted(c.finished);
        LevelManager::SetLastPlayedLevel(c.finished);
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("LevelSelect"));
        Frames(2);
        const std::string next = c.nextDoor;
        auto* tower = eng::GameObject::Find("Diorama/Tower")->GetComponent<Rotatable>();
        EXPECT_NEAR(tower->currentAngle(), c.from, 0.5f) << next << ": the arrival faces the finished level's door";
        EXPECT_FALSE(PanelShown(next)) << next;
        Frames(120);
        EXPECT_FLOAT_EQ(tower->currentAngle(), c.to) << next;
        EXPECT_TRUE(LevelManager::Instance().HasShownLevelUnlock(c.next)) << next;
        EXPECT_TRUE(PanelShown(next)) << next;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << next;
    }
}

// Back from Zen the ending shows: the tower turns from Zen's door to its end,
// which becomes its least angle, and the stones round its foot appear.
TEST_F(LevelSelectSceneTest, AfterZenTheEndingTurnsTheTowerToItsEndAndShowsTheStones) {
    eng::LogCapture log;
    for (int level = static_cast<int>(LevelName::Prelude); level <= static_cast<int>(LevelName::Zen); ++level)
        Complete({static_cast<LevelName>(level)});
    LevelManager::SetLastPlayedLevel(LevelName::Zen);
    ASSERT_TRUE(LevelManager::Instance().showEnding);
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("LevelSelect"));
    Frames(2);
    auto* tower = eng::GameObject::Find("Diorama/Tower")->GetComponent<Rotatable>();
    EXPECT_NEAR(tower->currentAngle(), 324.0f, 0.5f) << "the ending starts at Zen's door";
    EXPECT_FLOAT_EQ(tower->minRotation, 339.0f);
    eng::GameObject* ground = eng::GameObject::Find("Diorama/Finale ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->activeSelf());
    eng::Transform* stones = ground->transform()->Find("Stones");
    ASSERT_NE(stones, nullptr);
    EXPECT_FALSE(stones->gameObject()->activeSelf()) << "the stones wait for the tower's turn";
    Frames(200);
    EXPECT_FLOAT_EQ(tower->currentAngle(), 339.0f);
    EXPECT_TRUE(stones->gameObject()->activeSelf());
    EXPECT_FALSE(LevelManager::Instance().showEnding);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

// The titles and world-select labels come out of the string table, not as keys.
TEST_F(LevelSelectSceneTest, TitlesAndLabelsAreResolvedTexts) {
    Complete({LevelName::Prelude, LevelName::Intro});
    LevelManager::SetLastPlayedLevel(LevelName::Intro);
    // A later arrival, with no completion left to show: the tower stays at Intro's door.
    LevelManager::Instance().showLevelComplete = false;
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("LevelSelect"));
    Frames(3);
    EXPECT_FLOAT_EQ(eng::GameObject::Find("Diorama/Tower")->GetComponent<Rotatable>()->currentAngle(), 36.0f);
    for (const char* path : {"UICamera/Page/Level name node/Level name", "UICamera/Page/Level subtitle node/Level subtitle",
                             "UICamera/Page/Original world/Original world label node/Original world label",
                             "UICamera/Page/Expansion world/Expansion world label node/Expansion world label"}) {
        eng::GameObject* text = eng::GameObject::Find(path);
        ASSERT_NE(text, nullptr) << path;
        const std::string shown = text->GetComponent<eng::TextMesh>()->text;
        EXPECT_FALSE(shown.empty()) << path;
        EXPECT_EQ(shown.find("$("), std::string::npos) << path << ": " << shown;
    }
}

// The hub's portals over the expansion's progress: which buttons show, which
// count as completed, and whether the constellation shows.
TEST_F(LevelSelectSceneTest, TheHubShowsPortalsAsTheExpansionProgresses) {
    const LevelName expansion[] = {LevelName::Volcano, LevelName::Twister, LevelName::Thief, LevelName::Waterways,
                                   LevelName::Crush,   LevelName::Reintro, LevelName::NSided};
    struct Case {
        const char* name;
        int completed; // the first this many portals' levels
        int buttons;   // the first this many portals show their buttons
        bool constellation;
    };
    const Case table[] = {
        {"nothing yet", 0, 1, false},
        {"Volcano done", 1, 7, true},
        {"all seven done", 7, 8, true},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        eng::ResetRuntime();
        DataFolder fresh;
        UserDataController::Instance().Initialise();
        for (int i = 0; i < c.completed; ++i) Complete({expansion[i]});
        LevelManager::SetLastPlayedLevel(LevelName::LevelSelect);
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow("LevelSelectExpansion"));
        Frames(3);
        auto* hub = eng::GameObject::Find("Portal hub")->GetComponent<LSEPortalManager>();
        ASSERT_EQ(hub->lsePortalList.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            LSEPortal* portal = hub->lsePortalList[static_cast<size_t>(i)].get();
            ASSERT_NE(portal, nullptr);
            EXPECT_EQ(portal->button_GO->activeSelf(), i < c.buttons) << i;
            EXPECT_EQ(hub->expansionLevelCompleted[static_cast<size_t>(i)], i < c.completed) << i;
        }
        eng::GameObject* constellation = hub->constellation.get();
        EXPECT_EQ(constellation->activeSelf(), c.constellation);
        if (c.completed == 7) EXPECT_FLOAT_EQ(hub->phase3Interp->interpAmount, 1.0f) << "the finale shows at once";
    }
}

} // namespace
