// The walk, custom-animation, blocked and idle handlers, and the heroine's
// handling of routes: taken at once while she stands and at her next brush
// while she steps, refused through a walker that blocks her, and doorways she
// leaves by herself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/PlayerInput.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavRequest.h"
#include "WalkWorld.h"

// A door as level building blocks make it: it may hold the heroine inside its
// doorway and hears when she leaves.
class TestDoor : public eng::Behaviour {
public:
    // The strings, not the C++ names, are what a lookup through reflection finds, so a renamed
    // member needs its string kept as it is.
    static void Reflect(eng::TypeBuilder<TestDoor>& t) {
        t.Base<eng::Behaviour>().Field("autoExit", &TestDoor::autoExit).Target("NotifyDelayedExit", &TestDoor::NotifyDelayedExit);
    }
    // BuildDoorway sets this to the opposite of its doorHolds argument: true lets her walk out by
    // herself, false keeps her inside until ExitDoorBrush is invoked.
    bool autoExit = true;
    // Counts the calls of NotifyDelayedExit, so a test can tell no exit from one exit and from a
    // repeated one.
    int exits = 0;
    void NotifyDelayedExit() { ++exits; }
};
// Registers the test class under the type name DoorComponent instead of its own, so code that
// looks a door up by that name finds this one.
ENG_REGISTER_TYPE_AS(TestDoor, "DoorComponent");

namespace {

using eng::Vector3;
using State = BaseLocomotion::LocomotionState;

// A clip that does not loop keeps the default wrap mode.
std::shared_ptr<eng::AnimationClip> Clip(const char* name, float length, bool loop) {
    auto clip = std::make_shared<eng::AnimationClip>(name);
    clip->SetLength(length);
    if (loop) clip->wrapMode = eng::ClipWrapMode::Loop;
    return clip;
}

// Gives the walker a clip player with the clips the handlers name.
eng::Animation* Clips(BaseLocomotion* walker) {
    // The player is added to the walker's own object, but the walker is not told of it: the
    // heroine tests must still set animatedObject themselves. Wave lasts 0.25 seconds, which is 16
    // frames of 1/64 second, short enough for a test to run past its end.
    auto* anim = walker->gameObject()->AddComponent<eng::Animation>();
    for (const char* name : {"Idle", "IdleSad", "Walk", "WalkSad", "Scared"}) anim->AddClip(Clip(name, 1.0f, true));
    anim->AddClip(Clip("Wave", 0.25f, false));
    return anim;
}

// ---- the walk handler --------------------------------------------------------------------------

class WalkHandlerTest : public ::testing::Test {
protected:
    // The world settles before the walker gets its nodes, so the step from A to B begins between
    // tiles that are already in place. The tests then call UpdateStates by hand and read the
    // counters of TestWalker.
    void SetUp() override {
        a = world.Tile("A", {0, 0, 0});
        b = world.Tile("B", {1, 0, 0});
        walker = world.Walker("Walker", {0, 0, 0});
        world.Settle();
        walker->SetLocomotionNodes(a, b);
        walker->SetLocoState(State::LocoWalk);
    }
    WalkWorld world;
    NavBrushComponent* a = nullptr;
    NavBrushComponent* b = nullptr;
    TestWalker* walker = nullptr;
};

// The frame adds 10 * 0.25 = 2.5 steps. One step is taken off and 1.5 stays in interpT; the second
// update, with the same frame time, gives 1.5 + 2.5 - 1 = 3. One update ends at most one step
// however much is left over, and an update that ends a step leaves the transform alone.
TEST_F(WalkHandlerTest, ALongFrameEndsOneStepAndCarriesTheRestWithoutPlacingTheWalkerAgain) {
    walker->characterVel = 10.0f;
    eng::World::Get().RunFrame(0.25f);
    walker->UpdateStates();
    EXPECT_EQ(walker->increments, 1);
    EXPECT_FLOAT_EQ(walker->interpT, 1.5f);
    const Vector3 placed = walker->transform()->position();
    walker->UpdateStates();
    EXPECT_EQ(walker->increments, 2);
    EXPECT_FLOAT_EQ(walker->interpT, 3.0f);
    EXPECT_EQ(walker->transform()->position(), placed);
}

// The target is checked before progress counts: the walker stops once and no step is completed.
TEST_F(WalkHandlerTest, AWalkTowardADeactivatedBrushStops) {
    b->gameObject()->SetActive(false);
    walker->UpdateStates();
    EXPECT_EQ(walker->stops, 1);
    EXPECT_EQ(walker->increments, 0);
}

// Moving B does not by itself tell the walker that the join is broken, so the test refreshes that
// state by hand. The stop counter adds up over both updates: it is 1 after the update at 0.5 and
// must still be 1 after the one at 0.65, where the step is far enough along to be finished.
TEST_F(WalkHandlerTest, AJoinThatBreaksStopsTheStepBeforeSixTenthsButNotAfter) {
    b->transform()->SetPosition({4, 0, 0});
    walker->UpdateAreTravelBrushesConnected();
    walker->interpT = 0.5f;
    walker->UpdateStates();
    EXPECT_EQ(walker->stops, 1);
    walker->interpT = 0.65f;
    walker->UpdateStates();
    EXPECT_EQ(walker->stops, 1);
}

// ---- the heroine: routes ---------------------------------------------------------------------------

class HeroineTest : public ::testing::Test {
protected:
    // A row A B C D along +x, with N north of B.
    void Build(bool withInput = false) {
        // Neighbouring tiles lie one unit apart so that their sides meet. N touches B but meets A
        // and C only at a corner, which makes it a branch off the row and a place beside it.
        a = world.Tile("A", {0, 0, 0});
        b = world.Tile("B", {1, 0, 0});
        c = world.Tile("C", {2, 0, 0});
        d = world.Tile("D", {3, 0, 0});
        n = world.Tile("N", {1, 0, 1});
        her = world.Heroine({0, 0, 0}, withInput);
    }
    // Tests add other walkers between Build and Start so that they settle together with the tiles.
    // A failed ASSERT here returns from Start only; the calling test goes on.
    void Start() {
        world.Settle();
        ASSERT_EQ(her->lastValidBrush(), a);
        ASSERT_EQ(her->locoState(), State::LocoIdle);
    }
    // Frames until her last valid brush changes; gives the number of frames.
    int UntilArrival(int limit = 200) {
        // Arrival is read from the last valid brush, not from her position, and the brush is noted
        // at the call, so an arrival before the call is not counted. The result is -1 when the
        // limit runs out; tests that ignore it check the brush afterwards.
        NavBrushComponent* at = her->lastValidBrush();
        for (int i = 1; i <= limit; ++i) {
            WalkWorld::Frame();
            if (her->lastValidBrush() != at) return i;
        }
        return -1;
    }

    WalkWorld world;
    NavBrushComponent *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *n = nullptr;
    CharacterLocomotion* her = nullptr;
};

// The route is taken after the state handler has run, so the first frame sets the target while she
// is still idle and the second is the first walk frame. That one is run before the count begins,
// hence 21 and not 22. The second step starts with 2/64 and needs 21 frames to reach 65/64;
// without the carried part it would need 22.
TEST_F(HeroineTest, StandingSheTakesARouteInTheSameLateUpdateAndWalksThreeStepsASecond) {
    Build();
    Start();
    her->AddMoveRequest(WalkWorld::Route({a, b, c}));
    WalkWorld::Frame();
    EXPECT_EQ(her->targetBrush(), b);
    EXPECT_EQ(her->locoState(), State::LocoIdle);
    WalkWorld::Frame();
    EXPECT_EQ(her->locoState(), State::LocoWalk);
    EXPECT_FLOAT_EQ(her->characterVel, 3.0f);
    // 3/64 of a step a frame: the first step ends in the 22nd walk frame.
    EXPECT_EQ(UntilArrival(), 21);
    EXPECT_EQ(her->lastValidBrush(), b);
    EXPECT_EQ(her->targetBrush(), c);
    // The 2/64 left over from that step carries into the next one.
    EXPECT_EQ(UntilArrival(), 21);
    EXPECT_EQ(her->lastValidBrush(), c);
    EXPECT_EQ(her->targetBrush(), c);
    // On the last brush of the route target and last valid brush are the same; her state follows
    // one frame later.
    WalkWorld::Frame();
    EXPECT_EQ(her->locoState(), State::LocoIdle);
}

// Of the 11 frames the first takes the route and ten walk, so she is 30/64 of the way to B when
// the new route comes. It waits with navResetPending set until she arrives. The walk state one
// frame after the arrival shows that no idle frame lies between the two routes.
TEST_F(HeroineTest, SteppingSheTakesANewRouteOnlyAtHerNextBrushAndWithoutAPause) {
    Build();
    Start();
    her->AddMoveRequest(WalkWorld::Route({a, b, c}));
    WalkWorld::Frames(11);
    ASSERT_EQ(her->locoState(), State::LocoWalk);
    her->AddMoveRequest(WalkWorld::Route({b, n}));
    WalkWorld::Frame();
    EXPECT_EQ(her->targetBrush(), b);
    EXPECT_TRUE(her->navResetPending);
    UntilArrival();
    EXPECT_EQ(her->lastValidBrush(), b);
    EXPECT_EQ(her->targetBrush(), n);
    EXPECT_FALSE(her->navResetPending);
    WalkWorld::Frame();
    EXPECT_EQ(her->locoState(), State::LocoWalk);
    UntilArrival();
    EXPECT_EQ(her->lastValidBrush(), n);
}

// After 5 frames she is 12/64 of the way from A to B. On arrival the leading A has been dropped
// from the new route, leaving B and N, so she goes on from where she stands.
TEST_F(HeroineTest, ARouteThatBeginsWithTheBrushSheHasJustLeftIsTakenWithoutWalkingBack) {
    Build();
    Start();
    her->AddMoveRequest(WalkWorld::Route({a, b, c}));
    WalkWorld::Frames(5);
    her->AddMoveRequest(WalkWorld::Route({a, b, n}));
    UntilArrival();
    EXPECT_EQ(her->lastValidBrush(), b);
    EXPECT_EQ(her->targetBrush(), n);
    // Asserted rather than expected, because front() on an empty route would be undefined.
    ASSERT_EQ(her->currentRoute.size(), 2u);
    EXPECT_EQ(her->currentRoute.front().get(), b);
}

TEST_F(HeroineTest, AOneBrushRouteLeavesHerStanding) {
    Build();
    Start();
    her->AddMoveRequest(WalkWorld::Route({a}));
    WalkWorld::Frames(3);
    EXPECT_EQ(her->lastValidBrush(), a);
    EXPECT_EQ(her->targetBrush(), a);
    EXPECT_EQ(her->locoState(), State::LocoIdle);
}

// She is 21/64 into the step to B. The route is cut at once to the two brushes of that step, and
// the step itself is still walked to its end. The 30 frames afterwards would be enough for another
// step, so a route that was not cut would show as an arrival on C.
TEST_F(HeroineTest, StopAtTargetBrushEndsTheWalkAtTheBrushSheIsSteppingTo) {
    Build();
    Start();
    her->AddMoveRequest(WalkWorld::Route({a, b, c, d}));
    WalkWorld::Frames(8);
    her->StopAtTargetBrush();
    ASSERT_EQ(her->currentRoute.size(), 2u);
    UntilArrival();
    EXPECT_EQ(her->lastValidBrush(), b);
    EXPECT_EQ(her->targetBrush(), b);
    WalkWorld::Frames(30);
    EXPECT_EQ(her->lastValidBrush(), b);
}

// Unlike StopAtTargetBrush this gives up the step under way: both brushes are A right after the
// call, before any frame runs. The 30 frames that follow are longer than a whole step and show
// that the old route does not resume.
TEST_F(HeroineTest, StopMovePutsHerBackOnTheBrushHerStepStartedFrom) {
    Build();
    Start();
    her->AddMoveRequest(WalkWorld::Route({a, b, c}));
    WalkWorld::Frames(8);
    her->StopMove();
    EXPECT_EQ(her->lastValidBrush(), a);
    EXPECT_EQ(her->targetBrush(), a);
    WalkWorld::Frames(30);
    EXPECT_EQ(her->lastValidBrush(), a);
    EXPECT_EQ(her->locoState(), State::LocoIdle);
}

// ---- the heroine: blocked ----------------------------------------------------------------------------

TEST_F(HeroineTest, AWalkerOnTheBrushSheStepsToBlocksHerAndARouteThroughItIsRefused) {
    Build();
    auto* crow = world.Walker("Crow", {2, 0, 0});
    Start();
    // Stands the crow on C itself, since it is the brush a walker occupies that decides whether a
    // route is blocked.
    crow->SetLocomotionNodes(c, Vector3(0, 0, 1));
    her->AddMoveRequest(WalkWorld::Route({a, b, c, d}));
    UntilArrival();
    ASSERT_EQ(her->lastValidBrush(), b);
    ASSERT_EQ(her->targetBrush(), c);
    WalkWorld::Frame();
    EXPECT_EQ(her->locoState(), State::LocoBlocked);
    EXPECT_EQ(her->threat(), crow);
    // Put back on her brush; her route and request are dropped.
    EXPECT_EQ(her->targetBrush(), b);
    EXPECT_TRUE(her->currentRoute.empty());
    EXPECT_EQ(her->navRequest, nullptr);

    // The refusal happens inside AddMoveRequest, so the request is already null before the next
    // frame. A route that leads away from the crow is accepted even while she is blocked, and
    // needs one frame to be taken and one to start the walk.
    her->AddMoveRequest(WalkWorld::Route({b, c, d}));
    EXPECT_EQ(her->navRequest, nullptr);
    WalkWorld::Frames(5);
    EXPECT_EQ(her->locoState(), State::LocoBlocked);

    her->AddMoveRequest(WalkWorld::Route({b, a}));
    WalkWorld::Frames(2);
    EXPECT_EQ(her->locoState(), State::LocoWalk);
    UntilArrival();
    EXPECT_EQ(her->lastValidBrush(), a);
}

// The crow stands on N, next to B but not on the route. Both steps take about 44 frames, so the 60
// checked here cover her whole way past it.
TEST_F(HeroineTest, AWalkerBesideHerRouteDoesNotBlockHer) {
    Build();
    auto* crow = world.Walker("Crow", {1, 0, 1});
    Start();
    crow->SetLocomotionNodes(n, Vector3(0, 0, 1));
    her->AddMoveRequest(WalkWorld::Route({a, b, c}));
    for (int i = 0; i < 60; ++i) {
        WalkWorld::Frame();
        EXPECT_NE(her->locoState(), State::LocoBlocked) << i;
    }
    EXPECT_EQ(her->lastValidBrush(), c);
}

// With no route to judge by, a walker on a neighbouring brush is enough to block her. Moved to D,
// three tiles away, it releases her within one frame.
TEST_F(HeroineTest, AWalkerNextToHerWhileSheStandsWithoutARouteBlocksHerUntilItLeaves) {
    Build();
    auto* crow = world.Walker("Crow", {1, 0, 0});
    Start();
    crow->SetLocomotionNodes(b, Vector3(0, 0, 1));
    WalkWorld::Frame();
    EXPECT_EQ(her->locoState(), State::LocoBlocked);
    crow->SetLocomotionNodes(d, Vector3(0, 0, 1));
    WalkWorld::Frame();
    EXPECT_EQ(her->locoState(), State::LocoIdle);
}

// ---- the heroine: idle and custom animation --------------------------------------------------------------

struct FearCase {
    float squaredDistance;
    float dotAhead;  // dot of the direction from her to the walker with her facing
    const char* clip;
};

class IdleFearTest : public HeroineTest, public ::testing::WithParamInterface<FearCase> {};

TEST_P(IdleFearTest, AWalkerCloseInFrontOfHerScaresHer) {
    const FearCase f = GetParam();
    Build();
    eng::Animation* anim = Clips(her);
    her->animatedObject = her->gameObject();
    // The side component is chosen so that the direction has length 1 and its dot with +z is
    // exactly dotAhead. For 0.3 it is about (0.954, 0, 0.3), and a squared distance of 2.24 puts
    // the walker near (1.43, 0, 0.45).
    const float r = std::sqrt(f.squaredDistance);
    // She faces +z on the tile: the walker stands ahead of her and to the side.
    const Vector3 towards(std::sqrt(1.0f - f.dotAhead * f.dotAhead), 0.0f, f.dotAhead);
    world.Walker("Crow", towards * r);
    Start();
    WalkWorld::Frame();
    EXPECT_TRUE(anim->IsPlaying(f.clip)) << f.clip;
}

// The middle cases sit just on either side of each limit: squared distance 2.24 against 2.26,
// around 1.5 units, and dot 0.3 against 0.24. The last walker is close but directly behind her.
INSTANTIATE_TEST_SUITE_P(Distances, IdleFearTest,
                         ::testing::Values(FearCase{1.0f, 1.0f, "Scared"}, FearCase{2.24f, 0.3f, "Scared"},
                                           FearCase{2.26f, 0.3f, "Idle"}, FearCase{2.24f, 0.24f, "Idle"},
                                           FearCase{1.0f, -1.0f, "Idle"}));

TEST_F(HeroineTest, ACustomAnimationHoldsHerOnHerBrushUntilItsClipEndsAndThenSheIsIdle) {
    Build();
    eng::Animation* anim = Clips(her);
    her->animatedObject = her->gameObject();
    Start();
    // Puts her off the middle of the tile so that the later check can tell that the animation set
    // her back on it.
    her->transform()->SetPosition({0.3f, 0.0f, 0.2f});
    her->RequestCustomAnim("Wave", false, false, false, nullptr, 0.0f);
    WalkWorld::Frame();
    EXPECT_EQ(her->locoState(), State::LocoCustomAnim);
    EXPECT_TRUE(anim->IsPlaying("Wave"));
    EXPECT_FALSE(her->_customAnimRequest.isPending);
    EXPECT_EQ(her->transform()->position(), a->transform()->position());
    // A route handed over meanwhile waits for the clip.
    her->AddMoveRequest(WalkWorld::Route({a, b}));
    WalkWorld::Frames(8);
    EXPECT_EQ(her->locoState(), State::LocoCustomAnim);
    EXPECT_EQ(her->targetBrush(), a);
    // 21 frames have now run since the request, more than the 16 Wave lasts. The waiting route may
    // already have been taken by then, so the state is only checked for not being the custom
    // animation.
    WalkWorld::Frames(12);
    EXPECT_FALSE(anim->IsPlaying("Wave"));
    EXPECT_NE(her->locoState(), State::LocoCustomAnim);
    UntilArrival();
    EXPECT_EQ(her->lastValidBrush(), b);
}

TEST_F(HeroineTest, WhileSadHerClipsTakeTheSuffixAndSheWalksTwoStepsASecond) {
    Build();
    eng::Animation* anim = Clips(her);
    her->animatedObject = her->gameObject();
    Start();
    her->sad = true;
    WalkWorld::Frame();
    EXPECT_TRUE(anim->IsPlaying("IdleSad"));
    her->AddMoveRequest(WalkWorld::Route({a, b}));
    WalkWorld::Frame();
    // 2/64 of a step a frame: the step ends in the 33rd walk frame.
    EXPECT_EQ(UntilArrival(), 33);
    EXPECT_FLOAT_EQ(her->characterVel, 2.0f);
}

// ---- the heroine: doorways ------------------------------------------------------------------------------

class DoorwayTest : public HeroineTest {
protected:
    // A, then doorway tile P1 joined for good to P2 far away, then B beyond it.
    void BuildDoorway(bool doorHolds) {
        // P2 lies nine units from P1, so only the explicit connection joins them. Side 0 faces +x
        // and side 1 faces -x: she enters P2 by its -x side and comes out facing B. P2 is a child
        // of the door object, which is what ties the tile to its door.
        a = world.Tile("A", {0, 0, 0});
        p1 = world.Tile("P1", {1, 0, 0});
        eng::GameObject* doorObject = eng::GameObject::Create("Door");
        door = doorObject->AddComponent<TestDoor>();
        door->autoExit = !doorHolds;
        p2 = world.Tile("P2", {10, 0, 0});
        p2->transform()->SetParent(doorObject->transform());
        b = world.Tile("B", {11, 0, 0});
        WalkWorld::Boundary(p1, 0)->ConnectTo(WalkWorld::Boundary(p2, 1), true);
        her = world.Heroine({0, 0, 0}, true);
        her->gameObject()->AddComponent<eng::MeshRenderer>();
        input = her->GetComponent<PlayerInput>();
    }
    bool Visible() const { return her->GetComponent<eng::MeshRenderer>()->enabled(); }

    NavBrushComponent *p1 = nullptr, *p2 = nullptr;
    TestDoor* door = nullptr;
    PlayerInput* input = nullptr;
};

// Touches are refused as soon as she stands on P1, before she crosses. The crossing takes one
// frame instead of a walked step. B is not on the route, which ends at P2; she is sent there by
// the exit, and touches are accepted again once she has arrived.
TEST_F(DoorwayTest, SheGoesThroughADoorwayHiddenAndLeavesItByHerself) {
    BuildDoorway(false);
    Start();
    ASSERT_TRUE(p1->IsConnectedToBrush(p2));
    her->AddMoveRequest(WalkWorld::Route({a, p1, p2}));
    UntilArrival();
    ASSERT_EQ(her->lastValidBrush(), p1);
    EXPECT_FALSE(input->CanAcceptTouches());
    WalkWorld::Frame();
    // Through at once, hidden, facing out of the far tile.
    EXPECT_EQ(her->lastValidBrush(), p2);
    EXPECT_FALSE(Visible());
    WalkWorld::Frame();
    EXPECT_TRUE(Visible());
    EXPECT_EQ(her->targetBrush(), b);
    EXPECT_EQ(door->exits, 1);
    UntilArrival();
    EXPECT_EQ(her->lastValidBrush(), b);
    WalkWorld::Frames(3);
    EXPECT_TRUE(input->CanAcceptTouches());
}

TEST_F(DoorwayTest, ADoorThatHoldsHerKeepsHerHiddenUntilLevelDataLetsHerOut) {
    BuildDoorway(true);
    Start();
    her->AddMoveRequest(WalkWorld::Route({a, p1, p2}));
    UntilArrival();
    // Longer than a step would take, so an exit started by mistake would show as an arrival on B.
    WalkWorld::Frames(30);
    EXPECT_EQ(her->lastValidBrush(), p2);
    EXPECT_EQ(her->targetBrush(), p2);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(door->exits, 0);
    // Invokes the exit by its reflected name, as level data does. She is shown and the door is
    // told within the call itself, without a frame in between; the walk to B then takes its usual
    // frames.
    her->typeInfo()->FindTarget("ExitDoorBrush")->invoke(her);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(door->exits, 1);
    UntilArrival();
    EXPECT_EQ(her->lastValidBrush(), b);
}

} // namespace
