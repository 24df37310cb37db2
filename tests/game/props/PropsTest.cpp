// Small movers and props: spinning, bobbing, the floating platform's sink,
// parallax, the mouse-panned rig, the ice cube's respawn, carried items and
// the flock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Random.h"
#include "game/character/BaseLocomotion.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavManager.h"
#include "game/props/ConstantRotate.h"
#include "game/props/Flocker.h"
#include "game/props/FloatPlatform.h"
#include "game/props/OscillatingMover.h"
#include "game/props/PanController.h"
#include "game/props/ParallaxObject.h"
#include "game/props/ParallaxShifter.h"
#include "game/props/PhysicsIceCube.h"
#include "game/props/PickableItem.h"
#include "game/scene/GameScene.h"

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;
namespace math = eng::math;

namespace {

// Each test builds a small scene, runs it for a counted number of fixed frames and compares
// positions, angles or states with values worked out by hand. Time moves forward through the frame
// helper alone, so a frame count converts directly to seconds and the results do not depend on the
// machine. Where a component has random parts, the tests check ranges or read the drawn value back
// from it. Objects are placed before their components are added, and a first frame is often run so
// that a component has taken its start position before the test disturbs it.
constexpr float kFrame = 1.0f / 60.0f;

void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(kFrame);
}

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    // One tolerance covers the whole distance, not each axis. A NaN coordinate makes the
    // comparison false and so counts as a failure.
    if (math::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

GameObject* At(const char* name, Vector3 p) {
    GameObject* go = GameObject::Create(name);
    // The position is a world position, set before the caller adds components, so one that records
    // its starting place finds the right one.
    go->transform()->SetPosition(p);
    return go;
}

// A walker that stands where the test puts it.
class Walker : public BaseLocomotion {
public:
    // Both brush queries answer with this one, so setting it puts the walker on a brush and
    // clearing it takes the walker off, wherever its transform is.
    eng::Ref<NavBrushComponent> on;
    NavBrushComponent* lastValidBrush() const override { return on.get(); }
    NavBrushComponent* targetBrush() const override { return on.get(); }
};

} // namespace

TEST(ConstantRotate, TurnsBySpeedPerSixtiethOfASecondOrAroundAnAxis) {
    GameObject* spinner = At("Spinner", {0, 0, 0});
    auto* own = spinner->AddComponent<ConstantRotate>();
    own->speed = Vector3(0, 2, 0);
    GameObject* orbiter = At("Orbiter", {3, 0, 0});
    auto* around = orbiter->AddComponent<ConstantRotate>();
    around->useRotateAround = true;
    around->axis = Vector3(0, 1, 0);
    around->angle = 3.0f;
    // Fifteen frames of 1/60 s at 2 degrees each give 30 degrees, and at 3 degrees each give 45,
    // so the first frame already turns.
    Frames(15);
    EXPECT_NEAR(math::Angle(spinner->transform()->rotation(), math::Euler(0, 30, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(math::Angle(orbiter->transform()->rotation(), math::Euler(0, 45, 0)), 0.0f, 1e-2f);
    // The orbiter stands away from the origin, so turning about the world's centre would have
    // moved it.
    EXPECT_TRUE(Near(orbiter->transform()->position(), Vector3(3, 0, 0))) << "about its own position";
}

TEST(OscillatingMover, StrokesFromItsStartOrAroundIt) {
    // The first frame shows phase 0, so n frames stand for (n - 1) / 60 of the one-second
    // duration: 31 frames are half of it and 16 a quarter. Centred motion uses the same stroke of
    // 4 but runs from +2 to -2 about the start.
    struct Case {
        bool centred;
        int frames;
        Vector3 expected;
    } cases[] = {
        {false, 1, {1, 0, 0}},   // phase 0: at the start
        {false, 31, {1, 4, 0}},  // half a duration: the far end
        {false, 61, {1, 0, 0}},  // a whole one: back
        {false, 16, {1, 2, 0}},  // a quarter: half way
        {true, 1, {1, 2, 0}},    // centred: start + stroke / 2
        {true, 31, {1, -2, 0}},
    };
    for (const Case& c : cases) {
        // A fresh mover per case keeps the frame count honest, since phase 0 falls on a mover's
        // first frame.
        GameObject* go = At("Bob", {1, 0, 0});
        auto* m = go->AddComponent<OscillatingMover>();
        m->deltaPosition = Vector3(0, 4, 0);
        m->duration = 1.0f;
        m->centered = c.centred;
        Frames(c.frames);
        EXPECT_TRUE(Near(go->transform()->localPosition(), c.expected, 1e-3f))
            << (c.centred ? "centred" : "from start") << " after " << c.frames;
        eng::Destroy(go);
        Frames();
    }
}

TEST(OscillatingMover, MovingTheCentreTakesAWorldDeltaIntoTheParentsSpace) {
    GameObject* parent = At("Parent", {0, 0, 0});
    parent->transform()->SetRotation(math::Euler(0, 90, 0));
    // The scale is there to show that it is ignored: undoing it as well would give 0.5 along x,
    // but the expected start moves by the full 1, so only the rotation is undone.
    parent->transform()->SetLocalScale(Vector3(2.0f));
    GameObject* go = GameObject::Create("Hat");
    go->transform()->SetParent(parent->transform(), false);
    auto* m = go->AddComponent<OscillatingMover>();
    // One frame lets the mover take its start position before the centre is moved.
    Frames();
    m->MoveCentreOfMotion(Vector3(0, 0, -1));  // world -z is the parent's +x
    EXPECT_TRUE(Near(m->_startPosition, Vector3(1, 0, 0), 1e-4f));
}

namespace {

class FloatPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
        GameObject::Create("GameScene")->AddComponent<GameScene>()->sceneNavManager = nav;
        GameObject* go = At("Platform", {0, 0, 0});
        brush = At("Brush", {0, 0, 0})->AddComponent<NavBrushComponent>();
        // The walker stands 5 units from the platform, so the platform can notice it only through
        // the brush, not through distance or contact.
        walker = At("Walker", {5, 0, 0})->AddComponent<Walker>();
        platform = go->AddComponent<FloatPlatform>();
        // A stroke of 1 means a half-stroke of 0.5, the unit in which the drop amounts below take
        // effect.
        platform->deltaPosition = Vector3(0, 1, 0);
        platform->duration = 2.0f;
        platform->navBrush = brush;
        platform->character = walker;
        platform->dropAmount = 1.0f;
        platform->dropBobAmount = 0.5f;
        platform->dropLerpSpeed1 = 0.5f;
        platform->dropLerpSpeed2 = 0.05f;
    }
    NavBrushComponent* brush = nullptr;
    Walker* walker = nullptr;
    FloatPlatform* platform = nullptr;
};

} // namespace

TEST_F(FloatPlatformTest, SteppedOnItFoldsItsTimeRunsToTheLowPointAndBobsThere) {
    Frames();
    // The motion is centred, so time 0 lies half a stroke below the start.
    EXPECT_TRUE(Near(platform->transform()->localPosition(), Vector3(0, -0.5f, 0))) << "its low point at time 0";
    platform->_time = 1.6f;  // 0.8 of a duration
    walker->on = brush;
    Frames();
    EXPECT_EQ(platform->_state, FloatPlatform::State::Dropping);
    // The fold is 2 - 1.6 = 0.4. The bob is symmetric about half its duration, so both times give
    // the same height and the platform does not jump; the shorter way down to time 0 is what
    // remains.
    EXPECT_NEAR(platform->_time, 0.4f, 1e-5f) << "folded to 0.2 of a duration";
    Frames();
    EXPECT_NEAR(platform->_time, 0.35f, 1e-5f) << "counting down";
    int frames = 0;
    // The limit ends the loop if the state never changes, so the test fails instead of hanging.
    while (platform->_state == FloatPlatform::State::Dropping && frames < 20) {
        Frames();
        ++frames;
    }
    EXPECT_EQ(platform->_state, FloatPlatform::State::Dropped);
    // 0.35 / 0.05 is 7 steps; rounding can leave a tiny rest that needs an eighth.
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 8) << "0.35 down to 0 in steps of 0.05";
    EXPECT_NEAR(platform->_time, kFrame, 1e-6f) << "from 0 the bob goes on";
    Frames(200);
    // Dropped: a bob of dropBobAmount half-strokes, its low point dropAmount below the normal one.
    EXPECT_NEAR(platform->_dropParam, 1.0f, 1e-4f);
    const float t = platform->_time;
    // The time has already moved on when the frame ends, so the height on show belongs to one
    // frame earlier.
    const float b = std::cos(2.0f * 3.14159265f * (t - kFrame) / 2.0f);
    // With b = 1 the height is 0.5 * -2 = -1, which is one half-stroke below the normal low point
    // of -0.5. With b = -1 it is -0.5, so the dropped bob spans half the normal stroke.
    EXPECT_NEAR(platform->transform()->localPosition().y, 0.5f * (-0.5f * b - 1.5f), 1e-3f);

    walker->on = nullptr;
    Frames();
    EXPECT_EQ(platform->_state, FloatPlatform::State::Normal) << "left: normal at once";
    // The state changes at once but the height does not: one frame takes the drop parameter from 1
    // to 0.5, so the platform rises smoothly.
    EXPECT_NEAR(platform->_dropParam, 0.5f, 1e-3f) << "easing back";
}

TEST(ParallaxShifter, ShiftsByTheParentsPanDistanceFromTheCamera) {
    GameObject* cam = At("Main Camera", {0, 0, -10});
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>();
    // The layer is 2 to the right of the camera, so the child's shift is 2 * 41 * 0.01 = 0.82 and
    // its local x goes from 0.5 to 1.32.
    GameObject* parent = At("Layer", {2, 1, 0});
    GameObject* go = GameObject::Create("Trees");
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition({0.5f, 0, 0});
    GameObject::Create("GameScene")->AddComponent<GameScene>();
    auto* shifter = go->AddComponent<ParallaxShifter>();
    // The scene's values, then awake as a load would run it.
    shifter->depth = 10.0f;
    // The layer also stands 1 above the camera, so a y shift would show in the result if this
    // switch were ignored.
    shifter->useOffsetY = false;
    shifter->Awake();
    Frames();
    // depth 10 -> 0.01 at creation; no y shift.
    EXPECT_TRUE(Near(go->transform()->localPosition(), Vector3(0.5f + 2 * 41 * 0.01f, 0, 0), 1e-4f));
}

TEST(PanController, SettlesOnTheNearestHalfWithTiesToEven) {
    struct Case {
        Vector2 in, out;
    } cases[] = {{{0.74f, -0.26f}, {0.5f, -0.5f}}, {{0.25f, 0.75f}, {0.0f, 1.0f}}, {{-0.25f, 1.24f}, {0.0f, 1.0f}},
                 {{1.26f, -0.75f}, {1.5f, -1.0f}}};
    for (const Case& c : cases) {
        // Settling works like rounding twice the value and halving it: 0.74 gives 1.48, then 1,
        // then 0.5. Ties go to the even number: 0.25 gives 0.5, then 0, while 0.75 gives 1.5, then
        // 2, then 1.
        const Vector2 got = PanController::Settle(c.in);
        EXPECT_FLOAT_EQ(got.x, c.out.x) << c.in.x;
        EXPECT_FLOAT_EQ(got.y, c.out.y) << c.in.y;
    }
    // The pan's x is applied to z as well, negated, so the rig slides along a diagonal in the
    // ground plane.
    EXPECT_EQ(PanController::Pan({2, 3}), Vector3(2, 3, -2));
}

TEST(PanController, FollowsTheDragAndSettlesOnReleaseWithItsParallax) {
    auto& input = eng::Input::UseSource<eng::TestInputSource>();
    GameObject* rig = At("Rig", {1, 2, 3});
    auto* pan = rig->AddComponent<PanController>();
    // This many pixels make one unit, so a drag of 74 pixels is 0.74 units.
    pan->dragSensitivity = 100.0f;
    GameObject* layer = GameObject::Create("Layer");
    auto* parallax = layer->AddComponent<ParallaxObject>();
    parallax->panController = pan;
    parallax->startPosition = Vector3(10, 0, 0);
    parallax->offsetMultiplier = 2.0f;
    Frames();
    input.MouseMove({500, 500});
    input.MouseDown(0);
    // The press gets a frame of its own, which fixes the point the drag is measured from before
    // the mouse moves.
    Frames();
    input.MouseMove({426, 526});  // 0.74 units along x, 0.26 down in y
    Frames();
    // The start (1, 2, 3) plus the pan (0.74, -0.26, -0.74). The rig moves against the mouse in x:
    // going left by 74 pixels adds to x.
    EXPECT_TRUE(Near(rig->transform()->position(), Vector3(1.74f, 1.74f, 2.26f), 1e-4f));
    EXPECT_NEAR(pan->offset.x, 0.74f, 1e-4f);
    EXPECT_NEAR(pan->offset.y, -0.26f, 1e-4f);
    input.MouseUp(0);
    Frames();
    // On release the offset (0.74, -0.26) settles to (0.5, -0.5), and the rig is placed from its
    // start again, so no drag error remains.
    EXPECT_TRUE(Near(rig->transform()->position(), Vector3(1.5f, 1.5f, 2.5f), 1e-5f));
    // One more frame makes sure the layer has seen the settled offset, whichever of the two
    // updates first.
    Frames();
    // The layer's start (10, 0, 0) plus twice the pan (0.5, -0.5, -0.5).
    EXPECT_TRUE(Near(layer->transform()->position(), Vector3(11, -1, -1), 1e-5f));
}

TEST(PhysicsIceCube, FallsAndReappearsNearItsRespawnPointAtRest) {
    GameObject* cube = At("Ice", {0, -9.9f, 0});
    cube->AddComponent<eng::BoxCollider>();
    auto* body = cube->AddComponent<eng::Rigidbody>();
    auto* ice = cube->AddComponent<PhysicsIceCube>();
    ice->respawnPosition = Vector3(50, 50, 50);  // overwritten at start
    bool sawEveryX[4] = {}, sawEveryZ[4] = {};
    // If the four offsets are equally likely, the chance of missing a given one in 60 drops is
    // (3/4)^60, about 3 in 100 million, so the random choice does not make the test unsteady.
    for (int drop = 0; drop < 60; ++drop) {
        int frames = 0;
        while (cube->transform()->position().y >= -10.0f && frames < 600) {
            Frames();
            ++frames;
            // Leaving in the very frame of the respawn matters: another frame of gravity would
            // change the height and the velocity checked below.
            if (cube->transform()->position().y > 9.0f) break;
        }
        const Vector3 p = cube->transform()->position();
        ASSERT_NEAR(p.y, 9.5f, 1e-4f) << "respawned at height 9.5";
        EXPECT_EQ(body->velocity(), Vector3(0.0f));
        EXPECT_GE(p.x, -3.0f);
        EXPECT_LE(p.x, 0.0f);
        EXPECT_GE(p.z, -2.5f);
        EXPECT_LE(p.z, 0.5f);
        // The possible x values run from -3 to 0 in whole steps, so adding 3 gives an index from 0
        // to 3; z does the same from -2.5. Rounding absorbs small float errors.
        sawEveryX[static_cast<int>(std::lround(p.x + 3.0f))] = true;
        sawEveryZ[static_cast<int>(std::lround(p.z + 2.5f))] = true;
        // Just above the limit of -10, so the next fall takes a few frames.
        cube->transform()->SetPosition({0, -9.9f, 0});
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(sawEveryX[i]) << "x offset " << i - 2;
        EXPECT_TRUE(sawEveryZ[i]) << "z offset " << i - 2;
    }
}

TEST(PickableItem, HangsOnTheCarryPointAndGoesBackKeepingItsPlace) {
    GameObject::Create("GameScene")->AddComponent<GameScene>();
    GameObject* heroine = At("Player", {4, 0, 0});
    GameObject* carry = heroine;
    // The carry point is found through this chain of names below the player, so the names and
    // their nesting must match what the item looks for.
    for (const char* name : {"Quenna", "QuennaArmature", "root_c", "artifact_c"}) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(carry->transform(), false);
        carry = child;
    }
    carry->transform()->SetLocalPosition({0, 1, 0});
    GameScene::instance()->SetPlayer(heroine);
    GameObject* shelf = At("Shelf", {-3, 0, 0});
    GameObject* item = GameObject::Create("Lantern");
    item->transform()->SetParent(shelf->transform(), false);
    // A scale other than 1 shows that attaching resets the local scale instead of keeping the
    // item's own.
    item->transform()->SetLocalScale(Vector3(3.0f));
    auto* pick = item->AddComponent<PickableItem>();
    pick->AttachToPlayer();
    EXPECT_EQ(item->transform()->parent(), carry->transform());
    EXPECT_TRUE(Near(item->transform()->position(), Vector3(4, 1, 0)));
    EXPECT_EQ(item->transform()->localScale(), Vector3(1.0f));
    // Moving the player while the item is attached tells the carried position apart from the one
    // where it was picked up.
    heroine->transform()->SetPosition({6, 0, 0});
    pick->DetachFromPlayer();
    EXPECT_EQ(item->transform()->parent(), shelf->transform());
    // The world position is kept across the change of parent. Keeping the local one would have put
    // the item back near the shelf.
    EXPECT_TRUE(Near(item->transform()->position(), Vector3(6, 1, 0))) << "where it was carried to";
}

TEST(Flocker, FollowersChaseTheirLeaderInThePlaneAcrossTheHeadsRight) {
    GameObject* head = At("Head", {0, 0, 10});
    auto* leader = head->AddComponent<Flocker>();
    GameObject* bird = At("Bird", {3, 0, 0});
    auto* follower = bird->AddComponent<Flocker>();
    follower->leader = leader;
    // Without sway, x has to stay exactly at the bird's start, which isolates the chase from the
    // sideways motion.
    follower->sidewaysMovementAmplitude = 0.0f;
    Frames(120);
    EXPECT_TRUE(Near(head->transform()->position(), Vector3(0, 0, 10))) << "the head is moved by others";
    const Vector3 p = bird->transform()->position();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f) << "its start coordinate along the head's right";
    // After two seconds the bird has moved toward the head at z 10 but not reached it, so the test
    // asks for progress and not for an exact path.
    EXPECT_GT(p.z, 0.5f) << "closing in";
    EXPECT_LT(p.z, 10.0f);
    EXPECT_GT(follower->_speed, 0.0f);
    // The follower has no right of its own here; it takes the one of the head at the end of the
    // leader chain, which is not rotated.
    EXPECT_EQ(follower->GetRight(), Vector3(1, 0, 0));
}

TEST(Flocker, TheSwayRunsAlongTheRightAndALeaderCircleStillHasARight) {
    GameObject* head = At("Head", {0, 0, 10});
    auto* leader = head->AddComponent<Flocker>();
    GameObject* bird = At("Bird", {3, 0, 0});
    auto* follower = bird->AddComponent<Flocker>();
    follower->leader = leader;
    Frames(2);
    // The period is drawn at random within 20 percent of 4 seconds, from 3.2 to 4.8, so the
    // expected sway is computed from the value this bird got.
    const float period = follower->sidewaysMovementPeriod;
    EXPECT_GE(period, 4.0f * 0.8f);
    EXPECT_LE(period, 4.0f * 1.2f);
    const float s = std::sin(2.0f * 3.14159265f * follower->_flightTime / period);
    EXPECT_NEAR(bird->transform()->position().x, 3.0f + 0.5f * s, 1e-4f);

    // The two now lead each other, so a search for the head that follows leaders without a stop
    // would not end.
    leader->leader = follower;  // bad data: no head
    const Vector3 r = follower->GetRight();
    // Only the length is checked, as a circle has no head to decide the direction.
    EXPECT_NEAR(math::Magnitude(r), 1.0f, 1e-4f);
}
