// The master cube on three axis rotatables: it rides on the one that turns,
// the other two axes' handles are off meanwhile, and its orientation under
// its parent is held on the 45-degree grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Rotatable.h"
#include "game/pieces/RotatorHandle.h"
#include "game/rubik/Cubewalker_Logic.h"
#include "game/scene/GameScene.h"

using eng::GameObject;

namespace {

// Fixture with three Rotatables, one per axis, and two handles aimed at each. SetUp ends with a
// frame, so each test starts with the logic already running and nothing turning.
class Cubewalker_LogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
        GameObject::Create("GameScene")->AddComponent<GameScene>()->sceneNavManager = nav;
        logic = GameObject::Create("Walker")->AddComponent<Cubewalker_Logic>();
        logic->masterCube = GameObject::Create("Master")->transform();
        // The two arrays run in parallel: entry i of the first is the rotatable whose handles go
        // into entry i of the second. Reordering one without the other would wire handles to the
        // wrong axis.
        Rotatable** rotators[] = {&x, &y, &z};
        std::vector<eng::Ref<RotatorHandle>>* sets[] = {&logic->handleSetX, &logic->handleSetY, &logic->handleSetZ};
        for (int i = 0; i < 3; ++i) {
            *rotators[i] = GameObject::Create("Rotator" + std::to_string(i))->AddComponent<Rotatable>();
            for (int h = 0; h < 2; ++h)
                {
                auto* handle = GameObject::Create("Handle")->AddComponent<RotatorHandle>();
                handle->target = *rotators[i];
                sets[i]->push_back(handle);
            }
        }
        // Assigned after the loop, because x, y and z are still null until it has filled them.
        logic->rotatorX = x;
        logic->rotatorY = y;
        logic->rotatorZ = z;
        eng::World::Get().RunFrame(1.0f / 60.0f);
    }
    // True when each handle in the set has the given state. An empty set would also give true, so
    // the checks mean something only because SetUp puts two handles in each set.
    static bool AllEnabled(const std::vector<eng::Ref<RotatorHandle>>& set, bool enabled) {
        for (const auto& h : set)
            if (h->isEnabled != enabled) return false;
        return true;
    }

    Cubewalker_Logic* logic = nullptr;
    Rotatable *x = nullptr, *y = nullptr, *z = nullptr;
};

} // namespace

TEST_F(Cubewalker_LogicTest, TheTurningAxisCarriesTheCubeAndLocksTheOthers) {
    y->StartDrag();
    // Starting the drag changes nothing on the cube by itself; the logic notices the moving axis
    // and reparents the cube during this frame.
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(logic->masterCube->parent(), y->transform());
    EXPECT_TRUE(AllEnabled(logic->handleSetY, true));
    EXPECT_TRUE(AllEnabled(logic->handleSetX, false));
    EXPECT_TRUE(AllEnabled(logic->handleSetZ, false));

    // Snap followed by EndSnapping brings the axis to rest at once, without running frames for the
    // snapping motion.
    y->Snap();
    y->EndSnapping();
    eng::World::Get().RunFrame(1.0f / 60.0f);
    // At rest every handle is back and the cube stays with the last turner.
    EXPECT_EQ(logic->masterCube->parent(), y->transform());
    for (const auto* set : {&logic->handleSetX, &logic->handleSetY, &logic->handleSetZ})
        EXPECT_TRUE(AllEnabled(*set, true));
}

TEST_F(Cubewalker_LogicTest, AtRestTheCubeSnapsToTheFortyFiveDegreeGrid) {
    // Ties go to the even multiple of 45: 67.5 is 1.5 steps and becomes 2, so 90, while 22.5 is
    // half a step and becomes 0. Likewise 112.5 is 2.5 steps and drops to 2, so it also gives 90.
    // Rounding halves upward would give 135 there.
    struct Case { float angle, expected; } cases[] = {{67.5f, 90.0f}, {22.5f, 0.0f}, {-22.5f, 0.0f}, {112.5f, 90.0f}};
    for (const Case& c : cases) EXPECT_EQ(Cubewalker_Logic::GridAngles({c.angle, 0, 0}).x, c.expected) << c.angle;

    // No axis is turning, so one frame puts the cube on the grid: 30 is two thirds of a step and
    // rounds up to 45.
    logic->masterCube->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(logic->masterCube->localEulerAngles().y, 45.0f, 1e-3f);
}
