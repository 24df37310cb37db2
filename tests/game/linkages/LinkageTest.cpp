// The transform linkages: gear ratio and its one reconfiguration per move,
// the rotation-to-movement waves, followers and their multiplier action,
// slide-to-turn and slide-to-scale ties, re-parenting, segments, mirrors,
// camera-facing props and the screen-distance blends.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/linkages/FaceMe.h"
#include "game/linkages/GearRotator.h"
#include "game/linkages/LevelFlower.h"
#include "game/linkages/MovementToRotation.h"
#include "game/linkages/MovementToScale.h"
#include "game/linkages/Reflector.h"
#include "game/linkages/Reparenter.h"
#include "game/linkages/RotateSegment.h"
#include "game/linkages/RotationToMovement.h"
#include "game/linkages/ScaleToScreenCentre.h"
#include "game/linkages/Stabilize.h"
#include "game/linkages/TranformFollowerMultiplierAction.h"
#include "game/linkages/TransformFollower.h"
#include "game/linkages/ViewportToWorldSpace.h"
#include "game/nav/NavManager.h"
#include "game/pieces/AxisDragger.h"
#include "game/pieces/Rotatable.h"
#include "game/scene/GameScene.h"

using eng::GameObject;
using eng::Vector3;

namespace {

// Gives each test a nav manager, a game scene that refers to it and a main camera. Tests set up
// their links, then advance the world with Frames and compare transforms.
class LinkageTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::SetSize(1080, 1920);
        nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
        // GameScene gets the nav manager before any frame runs, so the moves in the tests can be
        // counted on `nav`.
        GameObject::Create("GameScene")->AddComponent<GameScene>()->sceneNavManager = nav;
        GameObject* cam = At("Main Camera", {0, 0, -10});
        // MainCamera() below finds the camera through Camera::main(), which depends on this tag.
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<eng::Camera>();
        c->orthographic = true;
        c->orthographicSize = 5.0f;
    }
    // Steps the world by n frames of a sixtieth of a second each. Links do their work inside these
    // frames, so a changed input shows in the output only after a call.
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
    }
    // Parents first and then sets the world position, so `p` is not a local offset even when a
    // parent is given. Tests that need a local position set it afterwards.
    static GameObject* At(const std::string& name, Vector3 p, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetPosition(p);
        return go;
    }
    static eng::Camera* MainCamera() { return eng::Camera::main(); }
    // Runs a component's action target by the name level data binds.
    template <class T> static void Invoke(T* component, const char* target) {
        // The lookup result is used directly, so `target` must be a name that the component's type
        // has registered.
        component->typeInfo()->FindTarget(target)->invoke(component);
    }
    NavManager* nav = nullptr;
};

// Within 1e-4 on every axis, so a failure prints both vectors.
::testing::AssertionResult Near(Vector3 a, Vector3 b) {
    // The check is on the length of the difference, so the errors of all three axes share the one
    // tolerance.
    if (glm::length(a - b) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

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
    // The source went from 0 to 90 degrees, and 90 times the ratio of -2 gives -180.
    EXPECT_NEAR(gear->currentAngle(), -180.0f, 1e-3f);
    int opened = nav->ReconfigurationCount();
    EXPECT_EQ(opened, 2) << "the source's own bracket and the gear's";
    Frames(3);
    EXPECT_EQ(nav->ReconfigurationCount(), opened) << "opened once per drag, not once a frame";
    // Snap and EndSnapping finish the source's move. The frame after them lets the gear notice and
    // close its own bracket, which brings the count back to 0.
    source->Snap();
    source->EndSnapping();
    Frames();
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    // No angle is changed this time: starting the drag is enough to open both brackets.
    source->StartDrag();
    Frames();
    EXPECT_EQ(nav->ReconfigurationCount(), 2) << "the next drag opens it again";
}

// Triangle rises to 1 at 180 degrees and falls back, the same for negative angles.
// ConstrainedAngle does this at half the pace, with its peak at 360 and its return to 0 at 720.
// Sine matches (1 - cos(angle)) / 2 at the angles listed. Angle has no upper limit: 720 / 360
// gives 2.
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
    // With a turn count of 0 the result is 90 / 360 = 0.25, the same as for one turn, so the zero
    // never ends up as a divisor.
    EXPECT_NEAR(RotationToMovement::Param(Mode::Angle, 90, 0, 0.0f), 0.25f, 1e-6f) << "no turn count reads as one";
}

TEST_F(LinkageTest, RotationToMovementSlidesWhileItsSourceMovesAndOnceAfter) {
    auto* source = At("Wheel", {0, 0, 0})->AddComponent<Rotatable>();
    GameObject* block = At("Block", {1, 0, 0});
    auto* link = block->AddComponent<RotationToMovement>();
    link->sourceRot = source;
    // The offset at full parameter. In Triangle mode 90 degrees gives 0.5 and so y = 2, and 180
    // degrees gives 1 and so y = 4.
    link->deltaPos = {0, 4, 0};
    link->mode = RotationToMovement::Mode::Triangle;
    Frames();
    source->StartDrag();
    source->SetCurrentAngle(90.0f);
    Frames();
    EXPECT_NEAR(block->transform()->localPosition().y, 2.0f, 1e-4f);
    source->Snap();
    source->EndSnapping();
    // The angle is changed after the move has ended, so only the one extra update can carry it to
    // the block. Without that update the block would stop at y = 2, short of the final pose.
    source->SetCurrentAngle(180.0f);
    Frames();
    EXPECT_NEAR(block->transform()->localPosition().y, 4.0f, 1e-4f) << "one more update after the move";
    // An angle of 0 would put the block back at y = 0 if the link were still following, so staying
    // at 4 shows that it has stopped.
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
    // Only y is followed: the model's 5 times the multiplier 2 gives 10, while x and z keep the
    // copy's own 20 and -20.
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(20, 10, -20));
    // No frame runs between enabling the clamp and setting its limits, so the order of these lines
    // does not matter. The clamp then covers the axes that are not followed as well: (20, 10, -20)
    // becomes (5, 5, -5).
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
    // The expected values fit offset + (360 - angle) / 4: at 180 degrees that is 10 + 45 = 55, and
    // at a full turn only the offset of 10 is left.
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
    // The object stands at a depth of 0.5 from the mirror, below the minimum, so the image lands
    // at z = 1 with x and y unchanged.
    GameObject* behind = At("Behind", {1, 2, 0.5f});
    GameObject* image = At("Image", {0, 0, 0});
    r->master = behind->transform();
    r->slave = image->transform();
    Frames();
    EXPECT_EQ(image->transform()->position(), Vector3(1, 2, 1)) << "mirrored depth is at least 1";

    // Blend is (d - a) / (b - a) held to the range 0 to 1: for d = 200 between 100 and 300 it is
    // 100 / 200 = 0.5, and 400 stops at 1. When a equals b it becomes a step, 0 below that
    // distance and 1 from it on, which avoids dividing by zero.
    struct Blend {
        float d, a, b, k;
    } blends[] = {{100, 100, 300, 0}, {200, 100, 300, 0.5f}, {400, 100, 300, 1}, {99, 100, 100, 0}, {100, 100, 100, 1}};
    for (const Blend& b : blends) EXPECT_FLOAT_EQ(ScaleToScreenCentre::Blend(b.d, b.a, b.b), b.k) << b.d;

    GameObject* flower = At("Flower", {0, 0, 0});
    auto* lf = flower->AddComponent<LevelFlower>();
    GameObject* petal = At("Petal", {0, 0, 0});
    lf->target = flower->transform();
    lf->petals.emplace_back(petal->transform());
    // Equal distances exercise the same step through a component. The flower stands at the world
    // origin, straight ahead of the camera, so its distance from the screen centre is 0, below
    // 100, and the petal takes `min`.
    lf->distanceA = lf->distanceB = 100;
    lf->min = 10;
    lf->max = 50;
    Frames();
    EXPECT_NEAR(petal->transform()->localEulerAngles().z, 10.0f, 1e-3f) << "equal distances at the centre: min, finite";
}

TEST_F(LinkageTest, TheMultiplierActionRetunesTheFollowerBesideIt) {
    GameObject* model = At("Model", {0, 3, 0});
    GameObject* copy = At("Copy", {0, 0, 0});
    auto* f = copy->AddComponent<TransformFollower>();
    f->targetTransform = model->transform();
    f->followRotation = false;
    f->followPosition = true;
    f->followY = true;
    auto* action = copy->AddComponent<TranformFollowerMultiplierAction>();
    // Setting the action's value changes nothing yet. The follower keeps its multiplier of 1 and
    // copies y = 3 until the target is invoked, after which 3 times -0.5 gives -1.5.
    action->_multiplier = -0.5f;
    Frames();
    EXPECT_FLOAT_EQ(copy->transform()->position().y, 3.0f) << "multiplier 1 until the action runs";
    Invoke(action, "SetMultiplierToTransformFollow");
    EXPECT_FLOAT_EQ(f->multiplier, -0.5f);
    Frames();
    EXPECT_FLOAT_EQ(copy->transform()->position().y, -1.5f);

    // The capture has to exist before the action runs, or the error would be logged without being
    // recorded.
    eng::LogCapture log;
    auto* lone = At("Lone", {0, 0, 0})->AddComponent<TranformFollowerMultiplierAction>();
    Frames();
    Invoke(lone, "SetMultiplierToTransformFollow");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "has no TransformFollower")) << "an action with no follower says so";
}

TEST_F(LinkageTest, ASlideTurnsItsTargetFromWhereBothStoodAlongTheFirstAxis) {
    // The slide is read in the dragger's parent space, not the world's.
    GameObject* rail = At("Rail", {5, 0, 0});
    // The quarter turn makes the rail's local x point along world y, so a link that read world
    // positions would fail the single-axis rows.
    rail->transform()->SetEulerAngles({0, 0, 90});
    GameObject* handle = At("Handle", {0, 0, 0}, rail);
    // This replaces the world position set by At and must come before the first frame, where the
    // link takes its starting pose. The slides below are measured from these local values.
    handle->transform()->SetLocalPosition({0.5f, 1.0f, -2.0f});
    auto* slider = handle->AddComponent<AxisDragger>();
    auto* wheel = At("Wheel", {0, 5, 0})->AddComponent<Rotatable>();
    wheel->axis = {0, 0, 1};
    auto* link = At("Link", {0, 0, 0})->AddComponent<MovementToRotation>();
    link->source = slider;
    link->target = wheel;
    link->ratio = 15.0f;
    Frames();
    // The angle is the slide along the first enabled axis times 15: x from 0.5 to 2.5 gives 2 * 15
    // = 30, and z from -2 to -5 gives -45. With x and y both enabled, x has not moved, so the
    // result is 0 although y moved by 8.
    struct Case {
        bool x, y, z;
        Vector3 to;
        float angle;
    } cases[] = {
        {true, false, false, {2.5f, 1.0f, -2.0f}, 30.0f},  {false, true, false, {0.5f, 3.0f, -2.0f}, 30.0f},
        {false, false, true, {0.5f, 1.0f, -5.0f}, -45.0f}, {true, true, false, {0.5f, 9.0f, -2.0f}, 0.0f},
        {false, true, true, {0.5f, 1.0f, 4.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        slider->dragX = c.x, slider->dragY = c.y, slider->dragZ = c.z;
        handle->transform()->SetLocalPosition(c.to);
        Frames();
        EXPECT_NEAR(wheel->currentAngle(), c.angle, 1e-3f) << c.x << c.y << c.z;
    }
}

TEST_F(LinkageTest, ASlideScalesItsTargetFromItsScaleAtStart) {
    // The base is away from the origin so that local and world differ: the mover's local y of 2 is
    // 12 in the world, and only the local value meets the reference.
    GameObject* base = At("Base", {10, 10, 10});
    GameObject* mover = At("Mover", {0, 0, 0}, base);
    mover->transform()->SetLocalPosition({1, 2, 3});
    GameObject* target = At("Balloon", {0, 0, 0});
    target->transform()->SetLocalScale({2, 1, 4});
    auto* link = target->AddComponent<MovementToScale>();
    link->mover = mover->transform();
    link->target = target->transform();
    link->movementAxis = {0, 1, 0};
    link->moverRefPos = 2.0f;
    link->distanceToScale = 0.5f;
    // Two frames at the reference show that the scale does not drift when the link runs
    // repeatedly.
    Frames(2);
    EXPECT_TRUE(Near(target->transform()->localScale(), {2, 1, 4})) << "at the reference: its own scale";
    // The factor is 1 + (y - 2) * 0.5, applied to the starting scale (2, 1, 4): y = 4 doubles it,
    // y = 3 gives 1.5 and y = 0 gives zero. The row for 4 is repeated because a link that
    // multiplied the current scale would grow again on the second pass.
    struct Case {
        float y;
        Vector3 scale;
    } cases[] = {{4, {4, 2, 8}}, {4, {4, 2, 8}}, {0, {0, 0, 0}}, {3, {3, 1.5f, 6}}};
    for (const Case& c : cases) {
        mover->transform()->SetLocalPosition({1, c.y, 3});
        Frames();
        EXPECT_TRUE(Near(target->transform()->localScale(), c.scale)) << "mover at local y " << c.y;
    }
}

TEST_F(LinkageTest, AReparenterMovesItsChildrenInOrderAndPlacesThemAsTold) {
    // The two options are independent, so all four combinations are run, each with newly created
    // objects.
    struct Case {
        bool zeroPosition, zeroRotation;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        GameObject* oldParent = At("Old", {1, 2, 3});
        oldParent->transform()->SetEulerAngles({0, 30, 0});
        GameObject* a = At("A", {4, 0, 0}, oldParent);
        GameObject* b = At("B", {0, 4, 0}, oldParent);
        a->transform()->SetEulerAngles({10, 0, 0});
        GameObject* newParent = At("New", {-5, 0, 0});
        // The new parent is turned and scaled, so keeping a child's world pose requires new local
        // values. A plain parent would not tell the two apart.
        newParent->transform()->SetEulerAngles({0, 90, 0});
        newParent->transform()->SetLocalScale({2, 2, 2});
        auto* r = At("Reparenter", {0, 0, 0})->AddComponent<Reparenter>();
        r->parentTransform = newParent->transform();
        // B comes before A, the reverse of their creation, so the sibling indices show that the
        // list decides the order. The null entry must be skipped without taking up an index.
        r->childTransforms = {b->transform(), nullptr, a->transform()};
        r->setLocalPositionZero = c.zeroPosition;
        r->setLocalRotationZero = c.zeroRotation;
        // The world pose is recorded before the move, as it is the expected result wherever an
        // option is off.
        const Vector3 aWorld = a->transform()->position();
        const eng::Quaternion aRotation = a->transform()->rotation();
        Frames();
        Invoke(r, "AssignNewParent");

        ASSERT_EQ(a->transform()->parent(), newParent->transform());
        ASSERT_EQ(b->transform()->parent(), newParent->transform());
        EXPECT_EQ(b->transform()->GetSiblingIndex(), 0) << "in the order listed";
        EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
        // A zero local position places A at the new parent's origin, (-5, 0, 0); otherwise it
        // stays at its world position.
        EXPECT_TRUE(Near(a->transform()->position(), c.zeroPosition ? Vector3(-5, 0, 0) : aWorld))
            << c.zeroPosition << c.zeroRotation;
        const eng::Quaternion expected = c.zeroRotation ? newParent->transform()->rotation() : aRotation;
        EXPECT_LT(eng::math::Angle(a->transform()->rotation(), expected), 0.01f) << c.zeroPosition << c.zeroRotation;
    }
}

// The seat is created without a turn of its own, so its world rotation must remain the identity
// while the parent turns and tilts. Its position still follows the parent, as the point (2, 0, 0)
// in the parent's space.
TEST_F(LinkageTest, AStabilizedChildNeverTurnsWithItsParent) {
    GameObject* parent = At("Carousel", {0, 0, 0});
    GameObject* seat = At("Seat", {2, 0, 0}, parent);
    seat->AddComponent<Stabilize>();
    for (float angle : {45.0f, 90.0f, 200.0f}) {
        parent->transform()->SetEulerAngles({0, angle, 30});
        Frames();
        EXPECT_LT(eng::math::Angle(seat->transform()->rotation(), eng::Quaternion(1, 0, 0, 0)), 0.01f) << angle;
        EXPECT_TRUE(Near(seat->transform()->position(), parent->transform()->TransformPoint({2, 0, 0})))
            << "it still rides with the parent";
    }
}

TEST_F(LinkageTest, FaceMeTurnsTowardsTheCameraFullyOrAboutItsParentsUp) {
    eng::Transform* cam = MainCamera()->transform();
    cam->SetEulerAngles({30, 0, 0});  // looking down at the prop
    // The camera looks along f, so a prop that faces it fully must look along -f.
    const Vector3 f = cam->forward();
    GameObject* stand = At("Stand", {0, 0, 0});
    GameObject* full = At("Full", {0, 0, 0}, stand);
    GameObject* upright = At("Upright", {0, 0, 0}, stand);
    full->AddComponent<FaceMe>()->faceMeMode = FaceMe::FaceMeMode::Constrain_2_axes;
    upright->AddComponent<FaceMe>()->faceMeMode = FaceMe::FaceMeMode::Constrain_1_axes;
    Frames();
    EXPECT_TRUE(Near(full->transform()->forward(), -f)) << "faces the camera fully";
    EXPECT_NEAR(glm::dot(full->transform()->up(), f), 0.0f, 1e-5f);
    // Dropping the part of -f that lies along the stand's up leaves only the horizontal direction,
    // which is (0, 0, -1) once normalised. The camera's downward tilt therefore does not tip this
    // prop.
    EXPECT_TRUE(Near(upright->transform()->forward(), {0, 0, -1})) << "turns only about the stand's up";
    EXPECT_TRUE(Near(upright->transform()->up(), {0, 1, 0}));

    // The stand tipped: the upright prop keeps to the stand's up.
    stand->transform()->SetEulerAngles({0, 0, 90});
    Frames();
    EXPECT_TRUE(Near(upright->transform()->up(), stand->transform()->up()));
    EXPECT_NEAR(glm::dot(upright->transform()->forward(), stand->transform()->up()), 0.0f, 1e-5f);

    // The stand's up along the view: no sideways direction exists, and the
    // prop takes a sound rotation rather than a broken one.
    stand->transform()->SetRotation(eng::math::LookRotation(cam->up(), -f));
    ASSERT_TRUE(Near(stand->transform()->up(), -f));
    Frames();
    const eng::Quaternion q = upright->transform()->rotation();
    // With no unique facing here, the test asks only for finite components. A direction of zero
    // length, if normalised, would show up as NaN.
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
}

TEST_F(LinkageTest, FaceMeWobblesAboutTheViewByItsPhase) {
    auto* face = At("Flag", {0, 0, 0})->AddComponent<FaceMe>();
    face->faceMeMode = FaceMe::FaceMeMode::Constrain_2_axes;
    face->doWobble = true;
    face->wobbleAmount = 10.0f;
    face->wobbleSpeed = 0.25f;
    Frames();
    // Each frame adds wobbleSpeed before the phase is used, so a start within [0, 90] reads as
    // [0.25, 90.25] after one frame.
    EXPECT_GE(face->rotAngle, 0.25f);
    EXPECT_LE(face->rotAngle, 90.25f) << "starts at a phase within [0, 90]";
    // The next frame's phase is a quarter wave: the full wobble amount.
    face->rotAngle = static_cast<float>(M_PI / 2) - face->wobbleSpeed;
    Frames();
    EXPECT_FLOAT_EQ(face->rotAngle, static_cast<float>(M_PI / 2));
    const Vector3 view = MainCamera()->transform()->forward();
    EXPECT_TRUE(Near(face->transform()->forward(), -view)) << "still faces the camera";
    EXPECT_NEAR(eng::math::Angle(face->transform()->up(), {0, 1, 0}), 10.0f, 1e-3f);
    // Half a wave on: the same amount the other way.
    face->rotAngle = static_cast<float>(3 * M_PI / 2) - face->wobbleSpeed;
    const Vector3 before = face->transform()->up();
    Frames();
    EXPECT_NEAR(eng::math::Angle(face->transform()->up(), before), 20.0f, 1e-3f);
}

TEST_F(LinkageTest, ViewportPlacementKeepsDepthAndTheUnmatchedAxis) {
    eng::Camera* cam = MainCamera();
    // A perspective camera that is turned on two axes keeps viewport and world axes from lining
    // up, so moving the prop along a world axis alone would not pass.
    cam->orthographic = false;
    cam->fieldOfView = 60.0f;
    cam->transform()->SetEulerAngles({10, 20, 0});
    struct Case {
        bool matchX, matchY;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        GameObject* prop = At("Prop", {1, 2, 6});
        // Taken before the component's first frame, as this gives the expected depth and the
        // expected value of any axis that is not matched.
        const Vector3 before = cam->WorldToViewportPoint(prop->transform()->position());
        auto* v = prop->AddComponent<ViewportToWorldSpace>();
        // Both target values are set in every row, so an unmatched axis also shows that its value
        // is ignored. With only x matched, x becomes 0.25 while y and depth stay as measured.
        v->matchX = c.matchX, v->xPos = 0.25f;
        v->matchY = c.matchY, v->yPos = 0.9f;
        Frames();
        const Vector3 after = cam->WorldToViewportPoint(prop->transform()->position());
        EXPECT_TRUE(Near(after, {c.matchX ? 0.25f : before.x, c.matchY ? 0.9f : before.y, before.z}))
            << c.matchX << c.matchY;
        // Only at start: a later move of the prop stays.
        prop->transform()->SetPosition({3, 3, 9});
        Frames();
        EXPECT_TRUE(Near(prop->transform()->position(), {3, 3, 9}));
    }
}

} // namespace
