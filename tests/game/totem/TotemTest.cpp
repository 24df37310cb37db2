// The totem companion and its handles: the best neighbour for a dragged point
// with what it refuses, one rescan for a drag through several brushes, the
// stack updated in the same frame, the shared state that belongs to one
// scene, the single totem's handle, and the cube proxies' hand-down.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/core/Reset.h"
#include "game/character/WalkerSceneLinks.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/ICameraRig.h"
#include "game/touch/GameTouch.h"
#include "game/totem/TotemCubeProxy.h"
#include "game/totem/TotemEffectZone.h"
#include "game/totem/TotemPole.h"
#include "game/totem/TotemPoleInput.h"
#include "game/totem/TotemTeleport.h"
#include "WalkWorld.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using State = BaseLocomotion::LocomotionState;

// The camera rig as the scene root sees it: its bounds say what is on screen.
class TestRig : public eng::Behaviour, public ICameraRig {
public:
    // Hands out the address of the member, so a test that writes size changes the bounds without
    // telling anyone.
    const eng::Vector2* PanBoundsSize() const override { return &size; }
    bool AllowsFreeZoom() const override { return false; }
    void SetHasMouseWheelFocus(bool) override {}
    eng::Vector2 size{12.0f, 12.0f};
};

class TotemWorld : public ::testing::Test {
protected:
    // The rig joins the camera before a test body makes its first tile or totem, so it is there
    // when the first frame runs.
    TotemWorld() { world.camera->gameObject()->AddComponent<TestRig>(); }

    WalkWorld world;

    NavBrushComponent* Tile(const std::string& name, float x, float z,
                            NavBrushComponent::Type type = NavBrushComponent::Type::Flat) {
        return world.Tile(name, Vector3(x, 0.0f, z), type);
    }
    TotemPole* Totem(const std::string& name, Vector3 position) {
        auto* totem = world.Walker<TotemPole>(name, position);
        // One unit at 4 units per second takes 0.25 s, which is where the 16 frames come from; the
        // frame counts in the tests below build on it.
        totem->characterVel = 4.0f; // a step is 16 frames of 1/64 s
        return totem;
    }
    static Vector3 Pan(const NavBrushComponent* brush) { return brush->panSpacePos(); }
    // Runs frames until the totem stands (or a limit), counting the rescans it asked for.
    int DragUntilStanding(TotemPole* totem, Vector3 targetPan, int limit = 400) {
        int rescans = 0;
        for (int i = 0; i < limit; ++i) {
            // Both values are set again before each frame, as a finger that stays down would do.
            totem->dragging = true;
            totem->SetTargetPanSpacePos(targetPan);
            WalkWorld::Frame();
            // The request is counted and then cleared, so one that stays raised is not counted
            // again in the next frame. Afterwards the flag is down, whatever was asked for.
            if (world.nav->_scanWhenReady) ++rescans;
            world.nav->_scanWhenReady = false;
            // The totem is also idle on its brush before it sets off, so the first three frames
            // are not accepted as an arrival. After that it must be at rest between steps and
            // within 0.5 of the target. Running out of frames ends the loop as well, so callers
            // check the brush themselves.
            if (i > 2 && totem->lastValidBrush() == totem->targetBrush() && totem->locoState() == State::LocoIdle &&
                totem->interpT == 0.0f && std::fabs(glm::length(Pan(totem->lastValidBrush()) - targetPan)) < 0.5f)
                break;
        }
        return rescans;
    }
};

// ---- the best neighbour ----------------------------------------------------------------------

TEST_F(TotemWorld, OnlyAStrictlyNearerNeighbourIsTakenAndEqualDistanceStays) {
    NavBrushComponent* west = Tile("W", -1.0f, 0.0f);
    NavBrushComponent* middle = Tile("M", 0.0f, 0.0f);
    NavBrushComponent* east = Tile("E", 1.0f, 0.0f);
    TotemPole* totem = Totem("Totem", {0.0f, 0.0f, 0.0f});
    world.Settle();
    // The rows below ask about neighbours of the middle, so the totem has to have settled there
    // first.
    ASSERT_EQ(totem->lastValidBrush(), middle);
    struct Row {
        float x; // pan x of the dragged point, relative to the middle
        NavBrushComponent* expected;
    };
    // With tiles one unit apart, 0.9 is 0.1 from the east tile and 0.9 from the middle, so east
    // wins; -0.7 is 0.3 from the west tile. At 0.2 the middle is nearest, 0.2 against 0.8.
    for (const Row& row : {Row{0.9f, east}, Row{-0.7f, west}, Row{0.2f, middle}, Row{0.0f, middle}}) {
        const Vector3 target = Pan(middle) + Vector3(row.x, 0.0f, 0.0f);
        EXPECT_EQ(totem->GetBestNeighbourForDestination(middle, target).first, row.expected) << row.x;
    }
    // Half way between two neighbours is as near as the middle itself is not: the nearer wins.
    const Vector3 between = Pan(middle) + Vector3(0.5f, 0.0f, 0.0f);
    // The point is 0.5 from both tiles. If a tie moved the totem, a finger resting on the border
    // could send it back and forth.
    EXPECT_EQ(totem->GetBestNeighbourForDestination(middle, between).first, middle) << "equal distance stays";
}

TEST_F(TotemWorld, OccupiedOffScreenAndWrongKindsOfNeighbourAreRefused) {
    NavBrushComponent* middle = Tile("M", 0.0f, 0.0f);
    NavBrushComponent* east = Tile("E", 1.0f, 0.0f);
    NavBrushComponent* farEast = Tile("EE", 2.0f, 0.0f);
    NavBrushComponent* stairs = Tile("S", 0.0f, 1.0f, NavBrushComponent::Type::Stairs);
    NavBrushComponent* noTotem = Tile("N", 0.0f, -1.0f, NavBrushComponent::Type::NoTotem);
    NavBrushComponent* west = Tile("W", -1.0f, 0.0f);
    TotemPole* totem = Totem("Totem", {0.0f, 0.0f, 0.0f});
    auto* crow = world.Walker<TestWalker>("Crow", {1.0f, 0.0f, 0.0f});
    world.Settle();
    crow->SetLocomotionNodes(east, Vector3(1.0f, 0.0f, 0.0f));
    // The crow is entered by hand into the list of walkers that can block the totem.
    totem->_allAIObjects.emplace_back(crow);

    // The far tile does not touch the middle, so east is the best step towards it. The crow stands
    // there, so the totem keeps its brush and the second value names who is in the way.
    auto [best, blocker] = totem->GetBestNeighbourForDestination(middle, Pan(farEast));
    EXPECT_EQ(best, middle);
    EXPECT_EQ(blocker, crow) << "the walker on the better brush is reported";
    // The target is the centre of the stairs, so by distance alone they would win; their type is
    // what refuses them. The same holds for the NoTotem tile.
    EXPECT_EQ(totem->GetBestNeighbourForDestination(middle, Pan(stairs)).first, middle);
    EXPECT_EQ(totem->GetBestNeighbourForDestination(middle, Pan(noTotem)).first, middle);

    // A crow that melted away holds no brush.
    crow->gameObject()->SetActive(false);
    // The crow is still in the list of walkers, so an entry there must not be enough to block a
    // brush.
    std::tie(best, blocker) = totem->GetBestNeighbourForDestination(middle, Pan(farEast));
    EXPECT_EQ(best, east);
    EXPECT_EQ(blocker, nullptr);

    // Off screen: the rig's bounds shrink round the middle.
    world.camera->gameObject()->GetComponent<TestRig>()->size = {1.2f, 1.2f};
    // Bounds 1.2 wide reach 0.6 to either side of the middle, short of the west tile's centre one
    // unit away.
    EXPECT_EQ(totem->GetBestNeighbourForDestination(middle, Pan(west)).first, middle);
}

TEST_F(TotemWorld, AReducedToleranceRefusesJoinsFartherApartThanItsValue) {
    struct Row {
        float gap;
        bool carried;
    };
    for (const Row& row : {Row{0.05f, true}, Row{0.06f, false}}) {
        // Each row starts from an empty runtime and builds its own level. The fixture's world was
        // made before the reset, so the rest of the loop keeps to level.
        eng::ResetRuntime();
        WalkWorld level;
        level.camera->gameObject()->AddComponent<TestRig>();
        NavBrushComponent* middle = level.Tile("M", {0.0f, 0.0f, 0.0f});
        // The tile is shifted by the gap beyond the one unit at which the two would touch, so
        // their joins lie that far apart.
        NavBrushComponent* east = level.Tile("E", {1.0f + row.gap, 0.0f, 0.0f});
        auto* totem = level.Walker<TotemPole>("Totem", {0.0f, 0.0f, 0.0f});
        level.Settle();
        EXPECT_EQ(totem->GetBestNeighbourForDestination(middle, Pan(east)).first, east) << "default tolerance";
        totem->ReduceConnectionTolerance();
        // A gap of 0.05 is still carried and 0.06 is not, while the default tolerance accepts
        // both. The reduced limit lies between the two values.
        EXPECT_EQ(totem->GetBestNeighbourForDestination(middle, Pan(east)).first == east, row.carried) << row.gap;
        // The reduction belongs to the totems. The general connection test has to give its old
        // answer while it is in force.
        EXPECT_TRUE(level.nav->TestNavBrushesAreStillConnected(middle, east)) << "the heroine still may";
        totem->ResetConnectionTolerance();
        EXPECT_EQ(totem->GetBestNeighbourForDestination(middle, Pan(east)).first, east);
    }
}

// ---- a drag -----------------------------------------------------------------------------------

TEST_F(TotemWorld, ADragThroughThreeBrushesAsksForOneRescanAtItsStop) {
    std::vector<NavBrushComponent*> row;
    for (int x = 0; x < 4; ++x) row.push_back(Tile("T" + std::to_string(x), x, 0.0f));
    TotemPole* totem = Totem("Totem", {0.0f, 0.0f, 0.0f});
    world.Settle();
    // Building the level may have left a request standing, which would be counted as one of the
    // drag's.
    world.nav->_scanWhenReady = false;
    const int rescans = DragUntilStanding(totem, Pan(row[3]));
    EXPECT_EQ(totem->lastValidBrush(), row[3]);
    EXPECT_EQ(totem->targetBrush(), row[3]);
    // The drag enters three new brushes, but a request for each would give 3; the rescan is put
    // off until the totem stops.
    EXPECT_EQ(rescans, 1);
    EXPECT_NEAR(glm::length(totem->transform()->position() - Vector3(3.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST_F(TotemWorld, ARotationKeepsItsPlaceAcrossBrushes) {
    Tile("A", 0.0f, 0.0f);
    NavBrushComponent* b = Tile("B", 1.0f, 0.0f);
    TotemPole* totem = Totem("Totem", {0.0f, 0.0f, 0.0f});
    // Thirty degrees is not a multiple of a quarter turn, so a totem that snapped to a brush's
    // axes on entering would be caught.
    totem->transform()->SetRotation(eng::math::Euler(0.0f, 30.0f, 0.0f));
    world.Settle();
    const eng::Quaternion before = totem->transform()->rotation();
    DragUntilStanding(totem, Pan(b));
    ASSERT_EQ(totem->lastValidBrush(), b);
    EXPECT_NEAR(eng::math::Angle(totem->transform()->rotation(), before), 0.0f, 0.1f);
}

TEST_F(TotemWorld, ACubeOnTopMovesWithTheCubeBelowInTheSameFrame) {
    NavBrushComponent* floor = Tile("T0", 0.0f, 0.0f);
    for (int x = 1; x < 3; ++x) Tile("T" + std::to_string(x), x, 0.0f);
    // The top cube is made first, so its own update runs before the carrier's.
    TotemPole* top = Totem("Top", {0.0f, 1.0f, 0.0f});
    TotemPole* bottom = Totem("Bottom", {0.0f, 0.0f, 0.0f});
    top->isCube = bottom->isCube = true;
    GameObject* surface = GameObject::Create("Surface");
    // The surface is a child of the bottom cube, so it moves with that cube and carries whatever
    // stands on it.
    surface->transform()->SetParent(bottom->transform(), false);
    surface->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    for (Vector3 side : WalkWorld::FourSides()) {
        GameObject* b = GameObject::Create("Surface.b");
        b->transform()->SetParent(surface->transform(), false);
        b->transform()->SetLocalPosition(side);
        b->AddComponent<NavBoundaryComponent>();
    }
    auto* own = surface->AddComponent<NavBrushComponent>();
    world.Settle();
    // The bottom cube's own surface lies nearer the viewer than the floor under it.
    bottom->SetLocomotionNodes(floor, Vector3(0.0f, 0.0f, 1.0f));
    // The top cube is placed on the carried surface by hand, which makes the stack that the rest
    // of the test moves.
    top->SetLocomotionNodes(own, Vector3(0.0f, 0.0f, 1.0f));
    // The heroine's clip hears it through the walkers' link: something stands on the bottom cube only.
    EXPECT_TRUE(WalkerSceneLinks::TotemIsHigherThanCube(bottom));
    EXPECT_FALSE(WalkerSceneLinks::TotemIsHigherThanCube(top));
    // Counts the frames in which the carrier walks. Without it the position check would also pass
    // for a stack that never moved.
    int moving = 0;
    for (int i = 0; i < 60; ++i) {
        bottom->dragging = true;
        bottom->SetTargetPanSpacePos(GameScene::WorldToPanPoint({2.0f, 0.0f, 0.0f}));
        WalkWorld::Frame();
        if (bottom->locoState() == State::LocoWalk) ++moving;
        // The top cube updates first, so without a second look it would trail by one frame. At 4
        // units per second that is 0.0625, far more than the tolerance.
        EXPECT_NEAR(top->transform()->position().x, own->transform()->position().x, 1e-5f) << "frame " << i;
    }
    // Two units take about 32 walking frames, so more than 10 leaves room for a late start.
    EXPECT_GT(moving, 10);
}

// ---- shared state belongs to one scene -----------------------------------------------------------

TEST_F(TotemWorld, TheTotemListAndTheToleranceStartAfreshWithTheNextScene) {
    Tile("A", 0.0f, 0.0f);
    TotemPole* first = Totem("First", {0.0f, 0.0f, 0.0f});
    world.Settle();
    // The tolerance is left reduced on purpose, with no call to ResetConnectionTolerance, so that
    // the next scene would inherit it if it were carried over.
    first->ReduceConnectionTolerance();
    ASSERT_EQ(TotemPole::allTotems().size(), 1u);
    // The scene ends: its totem is destroyed; the next scene's totem wakes.
    eng::DestroyImmediate(first->gameObject());
    TotemPole* second = Totem("Second", {0.0f, 0.0f, 0.0f});
    WalkWorld::Frame();
    EXPECT_FLOAT_EQ(TotemPole::TotemConnectionTolerance, NavManager::DefaultConnectionTolerance);
    // Both the list and the tolerance are shared by all totems. A leftover entry for the destroyed
    // totem would make the size 2.
    ASSERT_EQ(TotemPole::allTotems().size(), 1u);
    EXPECT_EQ(TotemPole::allTotems().front().get(), second);
}

// ---- the single totem's handle ---------------------------------------------------------------------

TEST_F(TotemWorld, TheHandleLeadsTheTouchByOneFramesMotionAndAStillTouchLeavesTheTotem) {
    Tile("A", 0.0f, 0.0f);
    Tile("B", 1.0f, 0.0f);
    TotemPole* totem = Totem("Totem", {0.0f, 0.0f, 0.0f});
    auto* handle = totem->gameObject()->AddComponent<TotemPoleInput>();
    handle->pole = totem;
    world.Settle();
    const Vector3 screen = world.camera->WorldToScreenPoint(totem->transform()->position());
    // The finger lands 7 and 3 pixels off the totem's centre, so a handle that aimed at the finger
    // itself would pull the totem aside at once.
    const Vector3 touch(screen.x + 7.0f, screen.y - 3.0f, 0.0f);
    handle->StartDrag(touch);
    WalkWorld::Frame();
    EXPECT_TRUE(totem->dragging);
    EXPECT_EQ(handle->glowAmount(), 1.0f);
    EXPECT_NEAR(glm::length(totem->_targetPanPos - GameScene::WorldToPanPoint(totem->transform()->position())), 0.0f,
                1e-3f)
        << "a finger held still aims at the totem itself";
    EXPECT_EQ(totem->lastValidBrush(), totem->targetBrush());
    handle->Drag(touch + Vector3(10.0f, 0.0f, 0.0f), Vector3(10.0f, 0.0f, 0.0f));
    // The touch is 10 pixels further on and moved 10 in this frame. The handle adds that motion
    // once more and stores 20, so it aims where the finger will be one frame later.
    EXPECT_EQ(handle->lastTouchPos, touch + Vector3(20.0f, 0.0f, 0.0f));
    GameTouch t;
    handle->OnTouchEnded(t);
    WalkWorld::Frame();
    EXPECT_FALSE(totem->dragging);
    // The glow is full during the drag and has begun to fade one frame after the release.
    EXPECT_LT(handle->glowAmount(), 1.0f);
}

// ---- cube proxies -------------------------------------------------------------------------------------

class CubeStack : public TotemWorld {
protected:
    NavBrushComponent *a = nullptr, *b = nullptr, *surface = nullptr;
    TotemPole *bottom = nullptr, *top = nullptr;
    TotemCubeProxy *bottomProxy = nullptr, *topProxy = nullptr;

    // The proxy is a child of its cube and moves with it. No cube is handed to it, so its place in
    // the hierarchy is its one link.
    TotemCubeProxy* ProxyOn(TotemPole* cube) {
        GameObject* go = GameObject::Create(cube->objectName() + ".proxy");
        go->transform()->SetParent(cube->transform(), false);
        return go->AddComponent<TotemCubeProxy>();
    }

    // This is not part of a SetUp, so a test has to call it before it touches any member; until
    // then they are null.
    void Build() {
        a = Tile("A", 0.0f, 0.0f);
        b = Tile("B", 1.0f, 0.0f);
        bottom = Totem("Bottom", {0.0f, 0.0f, 0.0f});
        top = Totem("Top", {0.0f, 1.0f, 0.0f});
        bottom->isCube = top->isCube = true;
        GameObject* s = GameObject::Create("Surface");
        s->transform()->SetParent(bottom->transform(), false);
        s->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
        surface = s->AddComponent<NavBrushComponent>();
        bottomProxy = ProxyOn(bottom);
        topProxy = ProxyOn(top);
        world.Settle();
        // The bottom cube's own surface lies nearer the viewer than the floor under it.
        bottom->SetLocomotionNodes(a, Vector3(0.0f, 0.0f, 1.0f));
        // Completes the stack: the bottom cube stands on the floor tile and the top cube on the
        // bottom one's surface, so moving the bottom moves both.
        top->SetLocomotionNodes(surface, Vector3(0.0f, 0.0f, 1.0f));
    }

    // Screen pixels for a pan-space length along pan x.
    float PixelsPerPanUnit() const {
        const Vector3 p0 = GameScene::PanToScreenPoint(Vector3(0.0f), world.camera);
        const Vector3 p1 = GameScene::PanToScreenPoint(Vector3(1.0f, 0.0f, 0.0f), world.camera);
        // Projects two points one pan unit apart and measures between them, so a test can give a
        // finger's path in pan units whatever the camera's scale.
        return glm::length(p1 - p0);
    }

    GameTouch TouchAt(Vector3 screen) {
        GameTouch t;
        // Start, last and current position agree, which describes a finger that has just come down
        // and not moved yet.
        t.initialPos = t.pos = t.lastPos = eng::Vector2(screen.x, screen.y);
        return t;
    }
};

TEST_F(CubeStack, APullTheTopCubeCannotFollowPassesTheDragDownKeepingTheFingersOffset) {
    Build();
    const Vector3 start = world.camera->WorldToScreenPoint(top->transform()->position());
    GameTouch touch = TouchAt(start);
    topProxy->OnTouchBegan(touch);
    ASSERT_EQ(topProxy->_selectedProxy.get(), topProxy);
    // The offset is kept from before the hand-down, which is going to change it.
    const Vector3 offsetBefore = topProxy->touchOffset;
    const float ppu = PixelsPerPanUnit();

    // Under 0.1 in pan space nothing passes on.
    touch.pos = eng::Vector2(start.x + 0.08f * ppu, start.y);
    topProxy->OnTouchMoved(touch);
    WalkWorld::Frames(3);
    EXPECT_EQ(topProxy->_selectedProxy.get(), topProxy);

    // At 0.6 the finger is past the 0.1 limit and also past the half way point at 0.5, so the next
    // tile is the nearer one for the bottom cube.
    touch.pos = eng::Vector2(start.x + 0.6f * ppu, start.y);
    topProxy->OnTouchMoved(touch);
    WalkWorld::Frame();
    // The touch still goes to the top proxy, which remembers the bottom one as its selection.
    // Later events therefore have to be sent to the top proxy too.
    EXPECT_EQ(topProxy->_selectedProxy.get(), bottomProxy) << "handed down to the cube below";
    EXPECT_FALSE(top->dragging);
    const Vector3 shift = world.camera->WorldToScreenPoint(bottom->transform()->position()) - start;
    // The cubes lie at different places on screen. The offset has to grow by the distance between
    // them, or the bottom cube would jump towards the finger when it takes over.
    EXPECT_NEAR(glm::length(topProxy->touchOffset - (offsetBefore + shift)), 0.0f, 1e-3f);
    // One step takes 16 frames, so 40 are enough for the stack to reach the next tile.
    WalkWorld::Frames(40);
    EXPECT_EQ(bottom->lastValidBrush(), b) << "the stack went with the finger";
    topProxy->OnTouchEnded(touch);
    EXPECT_EQ(topProxy->_selectedProxy.get(), nullptr);
    EXPECT_FALSE(bottom->dragging);
}

TEST_F(TotemWorld, AProxyWithoutCubesDoesNothing) {
    Tile("A", 0.0f, 0.0f);
    auto* lone = GameObject::Create("Lone")->AddComponent<TotemCubeProxy>();
    world.Settle();
    GameTouch touch;
    touch.initialPos = touch.pos = {100.0f, 100.0f};
    // The touch picks the only proxy there is, which has no cube to drag.
    EXPECT_EQ(lone->PickCube({10.0f, 10.0f, 0.0f}), lone);
    lone->OnTouchBegan(touch);
    EXPECT_FALSE(lone->dragActive);
    touch.pos = {300.0f, 100.0f};
    // The finger moves 200 pixels, far enough to start a hand-down if a drag were active. The
    // frames after it give the proxy a chance to act on the touch.
    lone->OnTouchMoved(touch);
    WalkWorld::Frames(3);
    lone->OnTouchCancelled(touch);
    EXPECT_EQ(lone->_selectedProxy.get(), nullptr);
    lone->_allCubes.clear();
    // With its list empty, the search has to return null and not fall back to the proxy it was
    // called on.
    EXPECT_EQ(lone->PickCube({10.0f, 10.0f, 0.0f}), nullptr);
}

// ---- idle clips, zones, teleport ---------------------------------------------------------------------

TEST_F(TotemWorld, AfterASpecialIdleClipTheNextChoiceIsTheTPose) {
    Tile("A", 0.0f, 0.0f);
    TotemPole* totem = Totem("Totem", {0.0f, 0.0f, 0.0f});
    auto* anim = totem->gameObject()->AddComponent<eng::Animation>();
    for (const char* name : {"IdleNoRotation", "IdleRotation", "HeadBounce", "BodyBounce", "T-Pose"})
        anim->AddClip(WalkWorld::Clip(name, 0.5f, false));
    totem->animSystem = anim;
    world.Settle();
    ASSERT_EQ(totem->_availableAnimations.size(), 4u);
    int specials = 0;
    for (int i = 0; i < 4000 && specials < 5; ++i) {
        // The flag is read before and after the update, so a change in it shows the very frame in
        // which a special clip starts or ends.
        const bool before = totem->lastFrameSpecial;
        WalkWorld::Frame();
        if (before && !totem->lastFrameSpecial) {
            EXPECT_TRUE(anim->IsPlaying("T-Pose")) << "update " << i;
        }
        // Counts the starts of special clips. The loop ends after five of them or after 4000
        // frames, which are 62.5 s at 1/64 s each.
        if (!before && totem->lastFrameSpecial) ++specials;
    }
    // The check inside the loop would also pass if no special clip had ever played, so at least
    // two have to have started.
    EXPECT_GE(specials, 2);
}

TEST_F(TotemWorld, AnEffectZoneHoldsTheTotemOnlyWhileTheBoxesMeet) {
    Tile("A", 0.0f, 0.0f);
    Tile("B", 1.0f, 0.0f);
    Tile("C", 2.0f, 0.0f);
    TotemPole* totem = Totem("Totem", {0.0f, 0.0f, 0.0f});
    auto* box = totem->gameObject()->AddComponent<eng::BoxCollider>();
    // The totem's box reaches 0.25 to each side and the zone covers x from 1.5 to 2.5. On the tile
    // at 1 the totem ends at 1.25 and is still outside; on the tile at 2 the boxes meet.
    box->size = {0.5f, 1.0f, 0.5f};
    GameObject* zoneObject = GameObject::Create("Zone");
    zoneObject->transform()->SetPosition({2.0f, 0.0f, 0.0f});
    zoneObject->AddComponent<eng::BoxCollider>()->size = {1.0f, 1.0f, 1.0f};
    auto* zone = zoneObject->AddComponent<TotemEffectZone>();
    world.Settle();
    EXPECT_EQ(totem->effectZone.get(), nullptr);
    DragUntilStanding(totem, GameScene::WorldToPanPoint({2.0f, 0.0f, 0.0f}));
    // One more frame lets the zone see the totem at its final place, whichever of the two updates
    // first.
    WalkWorld::Frame();
    EXPECT_EQ(totem->effectZone.get(), zone);
    EXPECT_TRUE(zone->_totemInZone);
    DragUntilStanding(totem, GameScene::WorldToPanPoint({0.0f, 0.0f, 0.0f}));
    WalkWorld::Frame();
    // Leaving has to clear both sides of the link, the totem's pointer and the zone's own flag.
    EXPECT_EQ(totem->effectZone.get(), nullptr);
    EXPECT_FALSE(zone->_totemInZone);
}

TEST_F(TotemWorld, TeleportPutsTheTotemOnItsBrushTurnedAsTheMarkerIsAndAsksForARescan) {
    Tile("A", 0.0f, 0.0f);
    // The tile is 4 away from the first with nothing between, so the totem could not have walked
    // there.
    NavBrushComponent* far = Tile("Far", 4.0f, 0.0f);
    TotemPole* totem = Totem("Totem", {0.0f, 0.0f, 0.0f});
    auto* teleport = GameObject::Create("Teleport")->AddComponent<TotemTeleport>();
    teleport->transform()->SetRotation(eng::math::Euler(0.0f, 90.0f, 0.0f));
    teleport->destinationBrush = far;
    world.Settle();
    world.nav->_scanWhenReady = false;
    teleport->Teleport();
    // No frame runs after the call, so brush, position, rotation and rescan request all have to be
    // set by Teleport itself.
    EXPECT_EQ(totem->lastValidBrush(), far);
    EXPECT_EQ(totem->transform()->position(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_NEAR(eng::math::Angle(totem->transform()->rotation(), eng::math::Euler(0.0f, 90.0f, 0.0f)), 0.0f, 0.1f);
    EXPECT_TRUE(world.nav->_scanWhenReady);
}

TEST_F(TotemWorld, ATeleportWithoutATotemSaysSoAndDoesNothing) {
    // The capture has to exist before the frame below, in which the missing totem is reported.
    eng::LogCapture log;
    auto* teleport = GameObject::Create("Teleport")->AddComponent<TotemTeleport>();
    WalkWorld::Frame();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "TotemTeleport: No totem Found in scene."));
    // There is no totem to move, so the call just has to return without using one.
    teleport->Teleport();
}

} // namespace
