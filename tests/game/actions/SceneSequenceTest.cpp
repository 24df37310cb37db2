// A level scene that holds a sequence in its file, loaded and run frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEvents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/levels/LevelManager.h"
#include "game/scene/GameScene.h"

namespace {

using eng::GameObject;

std::vector<std::string> SoundsPosted() {
    std::vector<std::string> out;
    for (const auto& call : eng::AudioEvents::Recorded()) out.push_back(call.name + "@" + std::to_string(call.frame));
    return out;
}

TEST(SceneSequenceTest, ASequenceInASceneFileRunsEndToEnd) {
    // Test scenes lie among the game's but the project does not list them.
    eng::SceneManager::AddTestSceneFolder(eng::Folders::AssetsPath() / "scenes");
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("TestGameCoreSequence"));
    ASSERT_NE(GameScene::instance(), nullptr);
    GameObject* intro = GameObject::Find("Intro");
    ASSERT_NE(intro, nullptr);
    auto* sequence = intro->GetComponent<TriggerableActionSequence>();
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->actions.actionCount(), 5);

    eng::World::Get().RunFrame(0.125f); // every component starts; the listener subscribes
    sequence->TriggerActions();
    // The singleton step and the step with a target in the file ran at once.
    EXPECT_EQ(GameObject::Find("Piece")->layer(), 8);
    EXPECT_EQ(GameObject::Find("Raft")->layer(), 4);

    eng::World::Get().RunFrames(3, 0.125f);
    EXPECT_TRUE(SoundsPosted().empty());
    EXPECT_TRUE(LevelManager::Instance().recordedLoads.empty());
    eng::World::Get().RunFrame(0.125f); // half a second after the start
    EXPECT_EQ(SoundsPosted(), (std::vector<std::string>{"World/Intro@5", "World/Outro@5"}));
    EXPECT_EQ(LevelManager::Instance().recordedLoads, (std::vector<LevelName>{LevelName::LevelSelect}));
    // QuitLevel went through the catalogue: the loading scene replaced this one at the end of the frame.
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "LoadingScene");
}

TEST(SceneSequenceTest, ACopiedSequenceKeepsItsStepsAndTargets) {
    eng::SceneManager::AddTestSceneFolder(eng::Folders::AssetsPath() / "scenes");
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("TestGameCoreSequence"));
    GameObject* intro = GameObject::Find("Intro");
    GameObject* copy = eng::SceneFile::Instantiate(*intro);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<TriggerableActionSequence>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->actions.actionCount(), 5);
    EXPECT_EQ(copied->actions.actions[1].target.get(), GameObject::Find("Sluice"));
    EXPECT_EQ(copied->actions.actions[2].waitTime, 0.5f);
    EXPECT_EQ(copied->actions.actions[4].sceneEvent, SceneEvent::QuitLevel);
    EXPECT_EQ(copied->actions.actions[0].type, TriggerAction::Type::SingletonAction);
}

TEST(SceneSequenceTest, AStepWithAnUnknownNameFailsTheLoadWithAClearError) {
    const char* files[] = {
        R"({"objects": [{"id": 1, "name": "S", "components": [{"type": "TriggerableActionSequence",
            "actions": {"actions": [{"type": "Dance"}]}}]}]})",
        R"({"objects": [{"id": 1, "name": "S", "components": [{"type": "TriggerableActionSequence",
            "actions": {"actions": [{"type": "Wait", "waitTme": 2}]}}]}]})",
        R"({"objects": [{"id": 1, "name": "S", "components": [{"type": "SceneEventListener",
            "eventName": "EndOfTheWorld"}]}]})",
    };
    const char* names[] = {"Dance", "waitTme", "EndOfTheWorld"};
    for (int i = 0; i < 3; ++i) {
        eng::Json file = eng::Json::parse(files[i]);
        eng::LogCapture capture;
        bool loaded = eng::World::Get().ChangeSceneNow(
            "BadSteps", [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "BadSteps"); });
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, names[i])) << names[i];
    }
}

} // namespace
