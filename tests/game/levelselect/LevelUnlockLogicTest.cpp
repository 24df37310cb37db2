// The request for the passage to the world select, raised when certain levels end.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/levelselect/LevelUnlockLogic.h"
#include "game/scene/GameScene.h"

namespace {

// One row of the table: the scene to load, the event to send there, and whether the request flag
// must be up afterwards.
struct Ending {
    const char* scene;
    SceneEvent event;
    bool requests;
};

class WorldSelectRequestTest : public ::testing::TestWithParam<Ending> {};

// The flag is static and would carry a true over from an earlier row, so it is lowered before the
// event is sent. Only the handler's work can then raise it.
TEST_P(WorldSelectRequestTest, OnlyTheEndOfZenRebuildOrAWindmillRaisesIt) {
    const Ending& e = GetParam();
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow(e.scene, [](eng::Scene&) { return true; }));
    LevelUnlockLogic::doNormalToWorldSelectSequence = false;
    eng::GameObject::Create("GameScene")->AddComponent<GameScene>();
    GameScene::instance()->GetEventHandler(e.event)->Send();
    EXPECT_EQ(LevelUnlockLogic::doNormalToWorldSelectSequence, e.requests) << e.scene;
}

// The last two rows pin both conditions: EndLevel in a scene that is not listed leaves the flag
// down, and so does QuitLevel in one that is.
INSTANTIATE_TEST_SUITE_P(Endings, WorldSelectRequestTest,
                         ::testing::Values(Ending{"Zen Export", SceneEvent::EndLevel, true},
                                           Ending{"Rebuild Export", SceneEvent::EndLevel, true},
                                           Ending{"Windmill Export", SceneEvent::EndLevel, true},
                                           Ending{"Intro Export", SceneEvent::EndLevel, false},
                                           Ending{"Zen Export", SceneEvent::QuitLevel, false}));

} // namespace
