// The transform linkages: gear ratio and its one reconfiguration per move,
// the rotation-to-movement waves, followers, segments, mirrors and the
// screen-distance blends.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/linkages/GearRotator.h"
#include "game/linkages/LevelFlower.h"
#include "game/linkages/Reflector.h"
#include "game/linkages/RotateSegment.h"
#include "game/linkages/RotationToMovement.h"
#include "game/linkages/ScaleToScreenCentre.h"
#include "game/linkages/TransformFollower.h"
#include "game/nav/NavManager.h"
#include "game/pieces/Rotatable.h"
#include "game/scene/GameScene.h"

using eng::GameObject;
using eng::Vector3;

namespace {

class LinkageTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::SetSize(1080, 1920);
        nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
        GameObject::Create("GameScene")->AddComponent<GameScene>()->sceneNavManager = nav;
        GameObject* cam = At("Main Camera", {0, 0, -10});
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<eng::Camera>();
        c->orthographic = true;
        c->orthographicSize = 5.0f;
    }
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
    }
    static GameObject* At(const std::string& name, Vector3 p) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(p);
        return go;
    }
    NavManager* nav = nullptr;
};

TEST_F(LinkageTest, AGearTurnsByTheRatioAndBracketsEachMoveOnce) {
    auto* source = At("Handle", {0, 0, 0})->AddComponent<Rotatable>();
    GameObject* gearObject = At("Gear", {2, 0, 0});
    auto* gear = gearObject->AddComponent<Rotatable>();
    auto* link = gearObject->AddComponent<GearRotator>();
    link->powerSource = source;
    link->gearRatio = -2.0f;
    Frames();
    source->StartDrag();
    source->SetCurrentAngle(90.0f);
    Frames();
    EXPECT_NEAR(gear->currentAngle(), -180.0f, 1e-3f);
    int opened = nav->ReconfigurationCount();
    EXPECT_EQ(opened, 2) << "the source's own bracket and the gear's";
    Frames(3);
    EXPECT_EQ(nav->ReconfigurationCount(), opened) << "opened once per drag, not once a frame";
    source->Snap();
    source->EndSnapping();
    Frames();
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    source->StartDrag();
    Frames();
    EXPECT_EQ(nav->ReconfigurationCount(), 2) << "the next drag opens it again";
}

TEST(RotationToMovementParam, ModesGiveTheirWaves) {
    using Mode = RotationToMovement::Mode;
    struct Case {
        Mode mode;
        float angle, t;
    } cases[] = {
        {Mode::Triangle, 0, 0},           {Mode::Triangle, 90, 0.5f},         {Mode::Triangle, 180, 1},
        {Mode::Triangle, 270, 0.5f},      {Mode::Triangle, -90, 0.5f},        {Mode::ConstrainedAngle, 360, 1},
        {Mode::ConstrainedAngle, 540, 0.5f}, {Mode::ConstrainedAngle, 720, 0}, {Mode::ConstrainedAngle, -180, 0.5f},
        {Mode::Sine, 0, 0},               {Mode::Sine, 180, 1},               {Mode::Sine, 90, 0.5f},
        {Mode::Angle, 720, 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RotationToMovement::Param(c.mode, c.angle, 0, 1.0f), c.t, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.angle;
    EXPECT_NEAR(RotationToMovement::Param(Mode::Angle, 90, 0, 0.0f), 0.25f, 1e-6f) << "no turn count reads as one";
}

TEST_F(LinkageTest, RotationToMovementSlidesWhileItsSourceMovesAndOnceAfter) {
    auto* source = At("Wheel", {0, 0, 0})->AddComponent<Rotatable>();
    GameObject* block = At("Block", {1, 0, 0});
    auto* link = block->AddComponent<RotationToMovement>();
    link->sourceRot = source;
    link->deltaPos = {0, 4, 0};
    link->mode = RotationToMovement::Mode::Triangle;
    Frames();
    source->StartDrag();
    source->SetCurrentAngle(90.0f);
    Frames();
    EXPECT_NEAR(block->transform()->localPosition().y, 2.0f, 1e-4f);
    source->Snap();
    source->EndSnapping();
    source->SetCurrentAngle(180.0f);
    Frames();
    EXPECT_NEAR(block->transform()->localPosition().y, 4.0f, 1e-4f) << "one more update after the move";
    source->SetCurrentAngle(0.0f);
    Frames();
    EXPECT_NEAR(block->transform()->localPosition().y, 4.0f, 1e-4f) << "then it rests";
}

TEST_F(LinkageTest, AFollowerTakesOnlyItsAxesAndClampsAll) {
    GameObject* model = At("Model", {3, 5, 7});
    GameObject* copy = At("Copy", {20, 1, -20});
    auto* f = copy->AddComponent<TransformFollower>();
    f->targetTransform = model->transform();
    f->followRotation = false;
    f->followPosition = true;
    f->followY = true;
    f->multiplier = 2.0f;
    Frames();
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(20, 10, -20));
    f->EnableClampPosition();
    f->minPos = {-5, -5, -5};
    f->maxPos = {5, 5, 5};
    Frames();
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(5, 5, -5));
}

TEST_F(LinkageTest, SegmentsMirrorsAndScreenBlends) {
    auto* master = At("Master", {0, 0, 0})->AddComponent<Rotatable>();
    GameObject* seg = At("Segment", {0, 0, 0});
    auto* rs = At("RS", {0, 0, 0})->AddComponent<RotateSegment>();
    rs->master = master;
    rs->target = seg->transform();
    rs->offset = 10.0f;
    rs->rotationAxis = RotateSegment::axis::Y;
    struct Case {
        float angle, y;
    } cases[] = {{0, 100}, {180, 55}, {360, 10}};
    Frames();
    for (const Case& c : cases) {
        master->SetCurrentAngle(c.angle);
        Frames();
        EXPECT_NEAR(seg->transform()->eulerAngles().y, c.y, 1e-3f) << c.angle;
    }

    GameObject* mirror = At("Mirror", {0, 0, 0});
    auto* r = mirror->AddComponent<Reflector>();
    GameObject* behind = At("Behind", {1, 2, 0.5f});
    GameObject* image = At("Image", {0, 0, 0});
    r->master = behind->transform();
    r->slave = image->transform();
    Frames();
    EXPECT_EQ(image->transform()->position(), Vector3(1, 2, 1)) << "mirrored depth is at least 1";

    struct Blend {
        float d, a, b, k;
    } blends[] = {{100, 100, 300, 0}, {200, 100, 300, 0.5f}, {400, 100, 300, 1}, {99, 100, 100, 0}, {100, 100, 100, 1}};
    for (const Blend& b : blends) EXPECT_FLOAT_EQ(ScaleToScreenCentre::Blend(b.d, b.a, b.b), b.k) << b.d;

    GameObject* flower = At("Flower", {0, 0, 0});
    auto* lf = flower->AddComponent<LevelFlower>();
    GameObject* petal = At("Petal", {0, 0, 0});
    lf->target = flower->transform();
    lf->petals.emplace_back(petal->transform());
    lf->distanceA = lf->distanceB = 100;
    lf->min = 10;
    lf->max = 50;
    Frames();
    EXPECT_NEAR(petal->transform()->localEulerAngles().z, 10.0f, 1e-3f) << "equal distances at the centre: min, finite";
}

} // namespace
