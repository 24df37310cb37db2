// The face-turning cube: which small cubes make a face, the one-face-at-a-time
// turn protocol, and the grid the cubes are put back on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Rotatable.h"
#include "game/rubik/RubikLogic.h"
#include "game/scene/GameScene.h"

using eng::GameObject;
using eng::Transform;
using eng::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(kFrame);
}

// Fixture with eight small cubes under one container and four face rotatables. The last step of
// SetUp is a frame, so the logic has run once with everything wired before a test begins.
class RubikLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
        GameObject::Create("GameScene")->AddComponent<GameScene>()->sceneNavManager = nav;
        container = GameObject::Create("Container")->transform();
        logic = GameObject::Create("Rubik")->AddComponent<RubikLogic>();
        logic->container = container;
        // A 2 x 2 x 2 cube with corners at 0 and 1 on each axis.
        for (int i = 0; i < 8; ++i) {
            Transform* cube = GameObject::Create("Cube" + std::to_string(i))->transform();
            cube->SetParent(container, false);
            // The bits of i give the corner: bit 0 is x, bit 1 is y, bit 2 is z. Cube5, binary
            // 101, sits at (1, 0, 1).
            cube->SetLocalPosition({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
            // Pushed in index order, which the face lists keep; the expected names below depend on
            // it.
            logic->cubes.push_back(cube);
        }
        logic->rotatorR = Face("R", {0, 0, 1});
        logic->rotatorL = Face("L", {1, 0, 0});
        logic->rotatorU = Face("U", {0, 1, 0});
        logic->rotatorD = Face("D", {0, 1, 0});
        Frames();
    }
    // Makes a face rotatable and sets its axis before any frame has run on it.
    Rotatable* Face(const std::string& name, Vector3 axis) {
        auto* face = GameObject::Create(name)->AddComponent<Rotatable>();
        face->axis = axis;
        return face;
    }
    // R, L, U, D order; R and L are faces 0 and 1 in the faceActive calls below.
    std::vector<Rotatable*> faces() const {
        return {logic->rotatorR.get(), logic->rotatorL.get(), logic->rotatorU.get(), logic->rotatorD.get()};
    }
    // Counts cubes whose direct parent is the face, so it shows how many the face has gathered;
    // cubes still under the container are left out.
    int ChildrenOf(const Rotatable* face) const {
        return int(std::count_if(logic->cubes.begin(), logic->cubes.end(),
                                 [&](const auto& c) { return c->parent() == face->transform(); }));
    }

    Transform* container = nullptr;
    RubikLogic* logic = nullptr;
};

std::vector<std::string> Names(const std::vector<Transform*>& cubes) {
    std::vector<std::string> names;
    for (const Transform* c : cubes) names.push_back(c->gameObject()->name());
    return names;
}

} // namespace

TEST_F(RubikLogicTest, FacesAreTheCubesAtTheExtremeInArrayOrder) {
    using V = std::vector<std::string>;
    // R takes the smallest z, which is bit 2 clear, so cubes 0 to 3. L takes the smallest x, U the
    // largest y and D the smallest y. A corner cube can therefore belong to several faces: Cube0
    // is in R, L and D.
    EXPECT_EQ(Names(logic->GetCubesR()), (V{"Cube0", "Cube1", "Cube2", "Cube3"}));
    EXPECT_EQ(Names(logic->GetCubesL()), (V{"Cube0", "Cube2", "Cube4", "Cube6"}));
    EXPECT_EQ(Names(logic->GetCubesU()), (V{"Cube2", "Cube3", "Cube6", "Cube7"}));
    EXPECT_EQ(Names(logic->GetCubesD()), (V{"Cube0", "Cube1", "Cube4", "Cube5"}));

    // Membership is exact: a rounding error off the smallest z leaves the face.
    logic->cubes[1]->SetLocalPosition({1.0f, 0.0f, 1e-5f});
    // Cube0 still holds the minimum z of 0, so Cube1 at 0.00001 no longer equals it and drops out.
    // This is why the cubes have to be put back exactly on the grid after a turn.
    EXPECT_EQ(Names(logic->GetCubesR()), (V{"Cube0", "Cube2", "Cube3"}));
}

TEST_F(RubikLogicTest, GridRoundsHalvesToEven) {
    // 1.5 and 2.5 both become 2, and -0.5 becomes 0, as halves go to the even neighbour.
    EXPECT_EQ(RubikLogic::GridPosition({1.5f, -0.5f, 2.5f}), Vector3(2.0f, 0.0f, 2.0f));
    // In steps of 90: 135 is 1.5 and goes to 2, giving 180; 225 is 2.5 and also goes to 2. At 3.5
    // steps, 315 goes to 4 and gives 360, so the result is not wrapped back to 0.
    struct Case { float angle, expected; } cases[] = {{135.0f, 180.0f}, {225.0f, 180.0f}, {44.9f, 0.0f},
                                                     {-45.0f, 0.0f}, {-135.0f, -180.0f}, {315.0f, 360.0f}};
    for (const Case& c : cases) EXPECT_EQ(RubikLogic::GridAngles({c.angle, 0, 0}).x, c.expected) << c.angle;
}

TEST_F(RubikLogicTest, OneFaceTurnsAtATimeAndItsCubesComeBackOnTheGrid) {
    Rotatable* r = logic->rotatorR.get();
    Rotatable* l = logic->rotatorL.get();
    r->StartDrag();
    l->StartDrag();  // R comes first in the order and decides
    Frames();
    EXPECT_TRUE(logic->faceActive(0));
    EXPECT_FALSE(logic->faceActive(1));
    EXPECT_EQ(ChildrenOf(r), 4);
    EXPECT_EQ(ChildrenOf(l), 0);
    // L is locked too, although its own drag had already started.
    for (Rotatable* other : {l, logic->rotatorU.get(), logic->rotatorD.get()}) EXPECT_FALSE(other->dragEnabled);
    EXPECT_TRUE(r->dragEnabled);

    // The gathered cubes ride on the face; gathering happens only once.
    r->SetCurrentAngle(89.7f);
    Frames();
    // Still four after a second frame with the face turned, so the cubes were neither dropped nor
    // gathered anew.
    EXPECT_EQ(ChildrenOf(r), 4);
    r->Snap();
    r->EndSnapping();
    Frames();
    // L still moves, so it now takes the turn with nothing settled.
    EXPECT_TRUE(logic->faceActive(0));
    // Both flags are up together here: R has come to rest but its cubes are not settled yet.
    EXPECT_TRUE(logic->faceActive(1));
    l->Snap();
    l->EndSnapping();
    Frames();
    // All rest: only R settles this frame; every face is free again.
    EXPECT_FALSE(logic->faceActive(0));
    // One face is settled per frame, so L keeps its flag until the next frame, although nothing
    // moves any more.
    EXPECT_TRUE(logic->faceActive(1));
    for (Rotatable* face : faces()) EXPECT_TRUE(face->dragEnabled);
    for (const auto& cube : logic->cubes) {
        EXPECT_EQ(cube->parent(), container);
        const Vector3 p = cube->localPosition();
        // Compared exactly, with no tolerance, because face membership is exact as well: a
        // position must equal its own rounding.
        EXPECT_EQ(p, RubikLogic::GridPosition(p)) << cube->gameObject()->name();
        const Vector3 e = cube->localEulerAngles();
        // Any multiple of 90 is accepted, since the cubes that rode on R are turned and the others
        // are not. A small tolerance is allowed for angles, unlike positions.
        for (float a : {e.x, e.y, e.z}) EXPECT_NEAR(a, 90.0f * std::round(a / 90.0f), 1e-3f) << cube->gameObject()->name();
    }
    Frames();
    EXPECT_FALSE(logic->faceActive(1));
}

TEST_F(RubikLogicTest, AMissingFaceIsLoggedOnceAndNothingMoves) {
    eng::LogCapture log;
    // SetUp's frame ran with all four faces present, so the gap appears only now.
    logic->rotatorU = nullptr;
    // R itself is present and dragged, yet it must not become active: one missing face stops the
    // whole logic.
    logic->rotatorR->StartDrag();
    Frames(3);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "lacks a face rotator"));
    EXPECT_FALSE(logic->faceActive(0));
}
