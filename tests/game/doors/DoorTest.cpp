// A pair of doors the heroine walks through: entry and exit sequences, the
// passage with and without autoExit, locking on entry, pairing and sounds.
#include <gtest/gtest.h>

#include <string>

#include "WalkWorld.h"
#include "engine/audio/AudioEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/actions/ActionSequence.h"
#include "game/actions/TriggerAction.h"
#include "game/character/CharacterLocomotion.h"
#include "game/doors/DisablePreviousNavOnEnter.h"
#include "game/doors/DoorComponent.h"
#include "game/doors/DoorConnector.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavManager.h"

namespace {

// Counts the steps that reach it.
class DoorProbe : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DoorProbe>& t) {
        // The names registered here are the ones the tests pass to Step as text, so a renamed
        // method needs its string changed in three places: here, in Step's callers and in the
        // class.
        t.Base<eng::Behaviour>().Target("Entered", &DoorProbe::Entered).Target("Exited", &DoorProbe::Exited);
    }
    void Entered() { ++entries; }
    void Exited() { ++exits; }
    int entries = 0, exits = 0;
};

// Builds a sequence of one step aimed at the probe's own object. The component and the method
// travel as text, so a misspelt name still compiles and shows up as a counter that stays at zero.
ActionSequence Step(DoorProbe* probe, const char* method) {
    TriggerAction step;
    step.type = TriggerAction::Type::TriggerableAction;
    step.target = probe->gameObject();
    step.componentType = "DoorProbe";
    step.methodName = method;
    ActionSequence sequence;
    sequence.actions.push_back(step);
    return sequence;
}

class DoorTest : public ::testing::Test {
protected:
    // A, then doorway P1 of door one, far away doorway P2 of door two, then B.
    // Each door's teleport boundary faces the other door; its entry boundary faces its room.
    void Build() {
        // Along x the tiles sit at 0, 1, 10 and 11. A touches p1 and B touches p2, but nine units
        // lie between the doorways, so p1 and p2 are not neighbours by position and need the doors
        // to join them.
        a = world.Tile("A", {0, 0, 0});
        one = Door("DoorOne", {1, 0, 0}, p1, /*entry west*/ 1, /*teleport east*/ 0);
        two = Door("DoorTwo", {10, 0, 0}, p2, /*entry east*/ 0, /*teleport west*/ 1);
        b = world.Tile("B", {11, 0, 0});
        // As a scene's awake does for a door whose connectedDoor is set.
        one->connectedDoor = two;
        // Door one alone names its partner. This call comes after both doors exist and have their
        // teleport boundaries, because pairing joins those two boundaries.
        one->Awake();
        probe = eng::GameObject::Create("Probe")->AddComponent<DoorProbe>();
        // Entry actions sit on door one and exit actions on door two, so one full passage from A
        // to B adds exactly one to each counter.
        one->entryActions = Step(probe, "Entered");
        two->exitActions = Step(probe, "Exited");
        her = world.Heroine({0, 0, 0}, true);
    }
    // Returns the door and hands its brush back through the reference parameter. The numbers entry
    // and teleport pick boundaries of the brush: in Build 0 is the east edge and 1 the west edge,
    // so the two doors mirror each other.
    DoorComponent* Door(const std::string& name, eng::Vector3 at, NavBrushComponent*& brush, int entry, int teleport) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(at);
        brush = world.Tile(name + "Brush", at);
        brush->transform()->SetParent(go->transform());
        auto* door = go->AddComponent<DoorComponent>();
        door->entryBoundary = WalkWorld::Boundary(brush, entry);
        door->teleportBoundary = WalkWorld::Boundary(brush, teleport);
        return door;
    }
    // Tests set door options such as autoExit, lockOnEntry or startLocked between Build and Start,
    // so that they are in place before the world settles.
    void Start() {
        world.Settle();
        ASSERT_EQ(her->lastValidBrush(), a);
    }
    // Frames until she stands on `brush` and has stopped.
    bool WalkTo(NavBrushComponent* brush, int limit = 400) {
        // A frame runs before the first check, so even a heroine already on the brush costs one
        // frame. Both brushes must match, because the last valid brush alone could be one she is
        // still crossing on her way to another target.
        for (int i = 0; i < limit; ++i) {
            WalkWorld::Frame();
            if (her->lastValidBrush() == brush && her->targetBrush() == brush) return true;
        }
        return false;
    }
    void Route(std::vector<NavBrushComponent*> route) { her->AddMoveRequest(WalkWorld::Route(std::move(route))); }

    WalkWorld world;
    NavBrushComponent *a = nullptr, *b = nullptr, *p1 = nullptr, *p2 = nullptr;
    DoorComponent *one = nullptr, *two = nullptr;
    DoorProbe* probe = nullptr;
    CharacterLocomotion* her = nullptr;
};

} // namespace

// Step knows the probe by the text "DoorProbe" alone; this registration ties that name to the
// class.
ENG_REGISTER_TYPE(DoorProbe);

TEST_F(DoorTest, PairedDoorsJoinTheirTeleportBoundariesAndStartOpen) {
    Build();
    Start();
    EXPECT_EQ(two->connectedDoor.get(), one);
    EXPECT_EQ(one->teleportBoundary->permanentConnection.get(), two->teleportBoundary.get());
    EXPECT_TRUE(p1->IsConnectedToBrush(p2));
    EXPECT_TRUE(one->isOpen());
    EXPECT_TRUE(one->_doorOpened);
    // Its marker sits three quarters of the way from the entry boundary to the brush centre.
    ASSERT_TRUE(p1->navIndicatorPosition);
    EXPECT_EQ(p1->navIndicatorPosition->gameObject()->name(), "NavIndicator");
    // The brush centre is at x 1 and its west boundary half a unit before it, at 0.5. Three
    // quarters of the remaining 0.5 is 0.375, which puts the marker at 0.875.
    EXPECT_NEAR(p1->navIndicatorPosition->position().x, 0.5f + 0.75f * 0.5f, 1e-4f);
}

TEST_F(DoorTest, SheEntersOneDoorAndLeavesByTheOther) {
    Build();
    Start();
    Route({a, p1, p2, b});
    ASSERT_TRUE(WalkTo(b));
    EXPECT_EQ(probe->entries, 1);
    EXPECT_EQ(probe->exits, 1);
    // WalkTo returns in the very frame she arrives, so the doors get one more frame before both
    // are expected to be back at None.
    WalkWorld::Frame();
    EXPECT_EQ(one->_currentActionState, DoorComponent::CurrentActionState::None);
    EXPECT_EQ(two->_currentActionState, DoorComponent::CurrentActionState::None);
}

TEST_F(DoorTest, WithoutAutoExitNoExitActionsUntilLevelDataLetsHerOut) {
    Build();
    two->autoExit = false;
    Start();
    // The route ends in the second doorway instead of going on to B, so leaving it has to come
    // from the ExitDoorBrush call further down.
    Route({a, p1, p2});
    ASSERT_TRUE(WalkTo(p2));
    // Thirty idle frames show that the exit actions are held back and not merely a few frames
    // late.
    WalkWorld::Frames(30);
    EXPECT_EQ(probe->entries, 1);
    EXPECT_EQ(probe->exits, 0);
    EXPECT_TRUE(two->_pendingExit);
    // She is sent out of the doorway by level data: the door hears of it from her walker.
    her->ExitDoorBrush();
    EXPECT_FALSE(two->_pendingExit);
    // No new route is given here, so reaching B shows that ExitDoorBrush itself sends her on into
    // the room.
    ASSERT_TRUE(WalkTo(b));
    EXPECT_EQ(probe->exits, 1);
}

TEST_F(DoorTest, LockOnEntryLocksBothDoorsOnceSheHasLeftTheEntryBrush) {
    Build();
    one->lockOnEntry = true;
    Start();
    Route({a, p1, p2, b});
    bool lockedWhileOnEntry = false;
    // Samples the state after each frame, since a lock that came too early would show only while
    // she is still on p1. The loop also ends after 400 frames, so the check after it tells an
    // arrival from a timeout.
    for (int i = 0; i < 400 && her->lastValidBrush() != p2; ++i) {
        WalkWorld::Frame();
        if (her->lastValidBrush() == p1 && !p1->gameObject()->activeSelf()) lockedWhileOnEntry = true;
    }
    EXPECT_FALSE(lockedWhileOnEntry);
    ASSERT_EQ(her->lastValidBrush(), p2);
    // Locking is spread over two frames: after the first both brushes are inactive and the door no
    // longer counts as open, and after the second it is closed and p1 cannot be touched. Door two
    // is locked too, although lockOnEntry is set on door one alone.
    WalkWorld::Frame();
    EXPECT_FALSE(p1->gameObject()->activeSelf());
    EXPECT_FALSE(p2->gameObject()->activeSelf());
    EXPECT_FALSE(one->isOpen());
    WalkWorld::Frame();
    EXPECT_TRUE(one->_doorClosed);
    EXPECT_FALSE(p1->touchable);
}

// The doors' own sounds (the heroine's footsteps are recorded too).
std::vector<eng::AudioCall> DoorSounds() {
    std::vector<eng::AudioCall> out;
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test.
    for (const eng::AudioCall& c : eng::AudioEvents::Recorded())
        if (c.name.rfind("World/Doors/", 0) == 0) out.push_back(c);
    return out;
}

TEST_F(DoorTest, APartnerThatStartsLockedLocksThisDoorSilently) {
    Build();
    // Only door two is marked, yet both doors must end up closed: the lock has to reach the
    // partner through the pairing.
    two->startLocked = true;
    Start();
    EXPECT_FALSE(p1->gameObject()->activeSelf());
    EXPECT_FALSE(p2->gameObject()->activeSelf());
    EXPECT_TRUE(one->_doorClosed);
    EXPECT_TRUE(two->_doorClosed);
    EXPECT_TRUE(DoorSounds().empty());
}

TEST_F(DoorTest, DoorsAreSilentForTheirFirstThreeSeconds) {
    Build();
    Start();
    one->CloseAndLockDoor();
    WalkWorld::Frame();
    EXPECT_TRUE(one->_doorClosed);
    one->UnlockDoor();
    WalkWorld::Frames(3);
    EXPECT_TRUE(one->_doorOpened);
    EXPECT_TRUE(DoorSounds().empty());
    // The cast drops any fraction of a frame, and the frames already run above make up for it, so
    // the calls below fall after the silent period.
    WalkWorld::Frames(static_cast<int>(3.0f / WalkWorld::kFrame));
    one->CloseDoor(false);
    one->OpenDoor(false);
    // Set between two otherwise equal calls, so the differing names show that the flag is read
    // when the door opens. The first call also shows that opening an open door still sounds.
    one->woodenDoors = true;
    one->OpenDoor(false);
    const std::vector<eng::AudioCall> calls = DoorSounds();
    // Closing needs a door animation; this door has none.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "World/Doors/Open");
    EXPECT_EQ(calls[1].name, "World/Doors/WoodenOpen");
}

// Doors one and two are paired by Build, so joining two to three must first undo that pair on both
// levels: the connectedDoor references and the permanent connection between the teleport
// boundaries. Otherwise door one would still lead to a door that no longer leads back.
TEST_F(DoorTest, AConnectorRepairsDoorsAndAThirdDoorIsForgotten) {
    Build();
    NavBrushComponent* p3 = nullptr;
    DoorComponent* three = Door("DoorThree", {20, 0, 0}, p3, 0, 1);
    Start();
    auto* connector = eng::GameObject::Create("Connector")->AddComponent<DoorConnector>();
    connector->doorA = three;
    connector->doorB = two;
    connector->MakeConnection();
    EXPECT_EQ(three->connectedDoor.get(), two);
    EXPECT_EQ(two->connectedDoor.get(), three);
    EXPECT_FALSE(one->connectedDoor);
    EXPECT_FALSE(one->teleportBoundary->permanentConnection);
    EXPECT_EQ(three->teleportBoundary->permanentConnection.get(), two->teleportBoundary.get());
}

TEST_F(DoorTest, DisablePreviousNavDiscardsTheBrushSheLeavesOnce) {
    Build();
    // The gate sits on an object of its own and knows only the brush to watch. When she steps from
    // A onto p1 it is A, the brush behind her, that is discarded, while p1 stays usable.
    auto* gate = eng::GameObject::Create("Gate")->AddComponent<DisablePreviousNavOnEnter>();
    gate->targetBrush = p1;
    Start();
    Route({a, p1});
    ASSERT_TRUE(WalkTo(p1));
    EXPECT_TRUE(a->discarded);
    EXPECT_FALSE(a->touchable);
    EXPECT_TRUE(gate->_navDisabled);
    EXPECT_FALSE(p1->discarded);
}
