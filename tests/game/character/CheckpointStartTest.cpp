// The heroine starts at the level's checkpoint: the replay runs when she
// starts and she stands on the brush below the checkpoint.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBrushComponent.h"

TEST(CheckpointStart, SheStartsOnTheBrushBelowTheLevelsCheckpoint) {
    auto text = eng::Files::ReadAll(eng::Folders::AssetsPath() / "scenes" / "TestTapToWalk.scene.json");
    ASSERT_TRUE(text);
    eng::Json scene = eng::Json::parse(*text);
    // A level progress whose default checkpoint stands over tile C.
    scene["objects"].push_back(eng::Json::parse(R"({"id": 900, "name": "Progress",
        "components": [{"type": "LevelProgress", "defaultCheckpoint": {"ref": 901}}]})"));
    scene["objects"].push_back(eng::Json::parse(R"({"id": 901, "name": "CheckpointC", "position": [2, 0.5, 0],
        "components": [{"type": "Checkpoint"}]})"));
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow(
        "TestTapToWalk", [&](eng::Scene& s) { return eng::SceneFile::Build(scene, s, "checkpoint start"); }));
    eng::World::Get().RunFrame(1.0f / 60);

    auto* her = eng::GameObject::Find("Player")->GetComponent<CharacterLocomotion>();
    ASSERT_NE(her, nullptr);
    ASSERT_NE(her->lastValidBrush(), nullptr);
    EXPECT_EQ(her->lastValidBrush()->gameObject()->name(), "TileC");
    EXPECT_NEAR(her->transform()->position().x, 2.0f, 1e-3);
}
