// A level scene read from data: every navigation type and field by name,
// the service reached through the scene root, and a walk planned over
// static links, stairs and a door, past a blocker plane and volume.
#include <gtest/gtest.h>

#include "NavTestKit.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Folders.h"
#include "game/nav/NavBlockerVolume.h"
#include "game/nav/NavRequest.h"
#include "game/scene/GameScene.h"

using namespace navtest;
using eng::GameObject;

// A walker level data can place: the heroine of the test scene.
class SceneTestWalker : public eng::Behaviour, public INavWalker {
public:
    eng::Ref<NavBrushComponent> standingOn;
    int placed = 0;
    void InitNav() override { ++placed; }
    NavBrushComponent* GetLastValidBrush() const override { return standingOn.get(); }
    static void Reflect(eng::TypeBuilder<SceneTestWalker>& t) {
        t.Base<eng::Behaviour>().Field("standingOn", &SceneTestWalker::standingOn);
    }
};
ENG_REGISTER_TYPE(SceneTestWalker);

namespace {

NavBrushComponent* Brush(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<NavBrushComponent>() : nullptr;
}

TEST(NavSceneTest, ALevelSceneIsLinkedAndWalkable) {
    // Test scenes lie among the game's but the project does not list them.
    eng::SceneManager::AddTestSceneFolder(eng::Folders::AssetsPath() / "scenes");
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("TestNavBasic"));
    NavManager* nav = GameScene::navManager();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(NavManager::ForScene(), nav);
    EXPECT_FLOAT_EQ(nav->extraNavTouchArea, 0.1f);
    Frames();
    NavBrushComponent *floorA = Brush("FloorA"), *floorB = Brush("FloorB"), *stairs = Brush("Stairs"),
                      *door = Brush("Door"), *exit = Brush("Exit"), *beyond = Brush("Beyond"), *covered = Brush("Covered"),
                      *next = Brush("Next");
    ASSERT_TRUE(floorA && floorB && stairs && door && exit && beyond && covered && next);
    EXPECT_EQ(stairs->type, NavBrushComponent::Type::Stairs);
    EXPECT_EQ(GameObject::Find("Player")->GetComponent<SceneTestWalker>()->placed, 1);

    ASSERT_TRUE(Linked(floorA, floorB));
    EXPECT_TRUE(LinkBetween(floorA, floorB)->isStatic);
    EXPECT_EQ(FlagsBetween(floorB, stairs), 17);
    EXPECT_EQ(FlagsBetween(stairs, door), 17);
    EXPECT_EQ(BoundaryAt(door, 2)->links.size(), 2u); // the pair names each other
    EXPECT_FALSE(Linked(exit, beyond));               // the blocker plane
    EXPECT_TRUE(Linked(covered, next));               // the volume starts disabled

    // The heroine reaches the door but not what lies beyond it.
    for (NavBrushComponent* b : {floorA, floorB, stairs, door}) EXPECT_TRUE(b->isAccessibleByPlayer()) << b->objectName();
    EXPECT_FALSE(exit->isAccessibleByPlayer());
    // Zones: the exit's boundaries took its zone, which restricts the totem.
    EXPECT_EQ(BoundaryAt(exit, 2)->zone, 2);
    EXPECT_TRUE(nav->IsNavRestricted(NavAccessFlags::Totem, exit));

    auto walk = std::make_shared<NavRequest>();
    walk->Init(floorA, door, kPlayerReachMask);
    nav->AddRequest(walk);
    Frames(2);
    ASSERT_EQ(walk->status, NavRequest::RequestStatus::Complete);
    std::vector<std::string> names;
    for (auto& b : walk->route) names.push_back(b->objectName());
    EXPECT_EQ(names, (std::vector<std::string>{"FloorA", "FloorB", "Stairs", "Door"}));

    // Level data switches the volume on by name.
    auto* volume = GameObject::Find("Volume")->GetComponent<NavBlockerVolume>();
    eng::TypeRegistry::Find("NavBlockerVolume")->FindTarget("Enable")->invoke(volume);
    Frames();
    EXPECT_FALSE(HasAnyFlag(LinkBetween(covered, next)->flags, NavAccessFlags::NotBlocked));
    EXPECT_FALSE(nav->TestNavBrushesAreStillConnected(covered, next));
}

} // namespace
