// The test level TestDoors, loaded from its file: a pair of doors the
// heroine walks through and a timed bridge raised by an action target.
#include <gtest/gtest.h>

#include <string>

#include "WalkWorld.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/character/CharacterLocomotion.h"
#include "game/doors/DoorComponent.h"
#include "game/movers/AutoMover.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavManager.h"

namespace {

NavBrushComponent* Brush(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    return go ? go->GetComponent<NavBrushComponent>() : nullptr;
}

} // namespace

TEST(DoorSceneTest, SheWalksThroughTheDoorsAndOverTheRaisedBridge) {
    eng::LogCapture log;
    eng::SceneManager::AddTestSceneFolder(std::string(TEST_FIXTURES_DIR) + "/fixtures");
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("TestDoors"));
    WalkWorld::Frames(4);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    auto* her = eng::GameObject::Find("Player")->GetComponent<CharacterLocomotion>();
    NavBrushComponent *a = Brush("TileA"), *p1 = Brush("DoorOneBrush"), *p2 = Brush("DoorTwoBrush"),
                      *b = Brush("TileB"), *bridge = Brush("Bridge"), *c = Brush("TileC");
    ASSERT_TRUE(a && p1 && p2 && b && bridge && c);
    ASSERT_TRUE(p1->IsConnectedToBrush(p2));
    EXPECT_FALSE(b->IsConnectedToBrush(bridge));

    // The bridge rises as a trigger's step would raise it, and the graph is rescanned after.
    auto* mover = bridge->gameObject()->GetComponent<AutoMover>();
    mover->typeInfo()->FindTarget("StartMove")->invoke(mover);
    WalkWorld::Frames(80);
    EXPECT_FALSE(mover->snapping());
    EXPECT_TRUE(b->IsConnectedToBrush(bridge));
    EXPECT_TRUE(bridge->IsConnectedToBrush(c));

    her->AddMoveRequest(WalkWorld::Route({a, p1, p2, b, bridge, c}));
    for (int i = 0; i < 600 && her->lastValidBrush() != c; ++i) WalkWorld::Frame();
    EXPECT_EQ(her->lastValidBrush(), c);
    auto* one = eng::GameObject::Find("DoorOne")->GetComponent<DoorComponent>();
    EXPECT_EQ(one->connectedDoor->gameObject()->name(), "DoorTwo");
}
