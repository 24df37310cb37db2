// Leaving a scene: a one-shot scene load (its name possibly from a text
// mesh, and only ever a scene of the game), level loads and level selection.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/CountingVelmoraSession.h"
#include "game/loaders/TriggerLoadScene.h"
#include "tests/support/DataFolder.h"

using eng::GameObject;

namespace {

// Records the level name it is handed. Reflect registers SelectLevel under its message name as
// well, so it can be reached by that name.
class LevelSelectDouble : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LevelSelectDouble>& t) {
        t.Base<eng::Behaviour>().Message("SelectLevel", &LevelSelectDouble::SelectLevel);
    }
    void SelectLevel(const std::string& level) { selected = level; }
    std::string selected;
};

class TriggerLoadSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LoaderTarget is a fixture scene, so the fixtures folder has to be known to the scene
        // manager before a test asks for it.
        eng::SceneManager::AddTestSceneFolder(TEST_FIXTURES_DIR);
    }
    // A trigger whose child's text mesh reads `text`.
    TriggerLoadScene* WithLabel(const std::string& text) {
        auto* trigger = GameObject::Create("Door")->AddComponent<TriggerLoadScene>();
        GameObject* label = GameObject::Create("Label");
        label->transform()->SetParent(trigger->transform(), false);
        label->AddComponent<eng::TextMesh>()->text = text;
        return trigger;
    }
    // Runs one frame of a sixtieth of a second. The load tests check the active scene only after
    // this call.
    static void Frame() { eng::World::Get().RunFrame(1.0f / 60.0f); }

    DataFolder data;
};

} // namespace

ENG_REGISTER_TYPE(LevelSelectDouble);

TEST_F(TriggerLoadSceneTest, AnEmptyNameIsTakenFromTheTextMeshAndLoadsOnce) {
    TriggerLoadScene* trigger = WithLabel("LoaderTarget");
    trigger->LoadScene();
    EXPECT_EQ(trigger->sceneName, "LoaderTarget");
    // Changing the name between the two calls makes a repeated load visible. With LoaderTarget
    // still in place, a second load would end in the same scene and prove nothing.
    trigger->sceneName = "Elsewhere";
    trigger->LoadScene();  // one-shot: nothing more
    Frame();
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "LoaderTarget");
    EXPECT_NE(GameObject::Find("Arrived"), nullptr);
}

TEST_F(TriggerLoadSceneTest, ANameThatIsNoSceneOfTheGameIsLoggedAndNeverLoaded) {
    // An unknown name, a relative path ending in a real scene's name, an absolute path, and an
    // empty label that leaves no name even after the fallback to the text mesh.
    for (const char* text : {"NoSuchScene", "../scenes/LoaderTarget", "/etc/passwd", ""}) {
        // A fresh capture for each name keeps the count of one separate. Triggers from earlier
        // rounds are not removed here, so they must not log again either.
        eng::LogCapture log;
        TriggerLoadScene* trigger = WithLabel(text);
        trigger->LoadScene();
        Frame();
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u) << text;
        EXPECT_NE(eng::SceneManager::ActiveSceneName(), "LoaderTarget") << text;
    }
}

TEST_F(TriggerLoadSceneTest, LoadLevelHidesTheProfileButtonOnlyForPlayableLevels) {
    struct Case {
        LevelName level;
        int hides;
    } cases[] = {{LevelName::None, 0}, {LevelName::LevelSelect, 0}, {LevelName::LevelSelectExpansion, 0},
                 {LevelName::Prelude, 1}};
    CountingVelmoraSession* session = CountingVelmoraSession::Create();
    for (const Case& c : cases) {
        // One session serves all the cases, so its counter is reset before each. Otherwise calls
        // made by an earlier case would add to the next one's count.
        session->hidden = 0;
        auto* trigger = GameObject::Create("Loader")->AddComponent<TriggerLoadScene>();
        trigger->levelName = c.level;
        trigger->LoadLevel();
        EXPECT_EQ(session->hidden, c.hides) << eng::EnumName(c.level);
    }
}

TEST_F(TriggerLoadSceneTest, SelectLevelHandsTheLevelToTheLevelSelectLogic) {
    auto* logic = GameObject::Create("LevelSelect")->AddComponent<LevelSelectDouble>();
    auto* trigger = GameObject::Create("Select")->AddComponent<TriggerLoadScene>();
    trigger->levelSelectLogic = logic;
    trigger->levelName = LevelName::Prelude;
    trigger->SelectLevel();
    // The level travels as text: LevelName::Prelude arrives as the string "Prelude".
    EXPECT_EQ(logic->selected, "Prelude");
    // The capture begins after the successful call, so the single error can only come from the
    // call without a logic object.
    eng::LogCapture log;
    trigger->levelSelectLogic = nullptr;
    trigger->SelectLevel();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}
