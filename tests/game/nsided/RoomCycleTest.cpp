// The rotating-rooms viewports and room cycle: which rooms are drawn through
// which camera, the cycle's wrapping, the tree stages, the checkpoints'
// arrangements, and errors for scene arrays too short for an index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Project.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/linkages/TransformFollower.h"
#include "game/nsided/CameraViewportController.h"
#include "game/nsided/NSidedMarkers.h"
#include "game/nsided/NSidedRegions.h"
#include "game/nsided/ViewportSwitcher.h"

using eng::GameObject;
using eng::Transform;
using eng::Vector3;

namespace {

// Yaws of a room's forward marker against the view (225 degrees).
constexpr float kFacingDown = 200.0f; // faces the view best, left dot < 0
// A marker's left lies at its yaw less 90 degrees. Here that is 180, 45 degrees from the view,
// with dot 0.71; for yaw 200 it is 110, 115 degrees from the view, with dot -0.42. The forward
// dots are cos 45 = 0.71 and cos 25 = 0.91, so the other yaw wins when two rooms are compared.
constexpr float kFacingUp = 270.0f;   // faces the view, left dot > 0
// Exactly opposite to 225 degrees, so the forward dot is -1.
constexpr float kAway = 45.0f;        // faces away

// Borrowed pointers into one room's hierarchy, kept so that tests can turn the marker and read
// back what the controllers did to the rest.
struct Room {
    Transform* root;
    eng::Camera* camera;
    Transform* marker;
    TransformFollower* frame;
    Transform* treeRoot;
};

class RoomCycleTest : public ::testing::Test {
protected:
    // Makes no rooms. A test has to add them and set the controller's front and rear roots before
    // its first frame. CheckpointsRestoreTheirArrangements also calls this again for each of its
    // cases.
    void SetUp() override {
        GameObject* main = GameObject::Create("Main Camera");
        main->SetTag("MainCamera");
        mainCamera = main->AddComponent<eng::Camera>();
        controller = GameObject::Create("Viewports")->AddComponent<CameraViewportController>();
    }
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
    }
    static GameObject* Child(const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        return go;
    }
    Room AddRoom(float yaw) {
        // The name carries the room's index in the fixture's list, so it must be built before the
        // push_back below.
        const std::string name = "Room" + std::to_string(rooms.size());
        GameObject* root = GameObject::Create(name);
        root->AddComponent<QuennaCloneRoot>();
        Room room{root->transform(), Child("Camera", root->transform())->AddComponent<eng::Camera>(), nullptr,
                  nullptr, nullptr};
        GameObject* marker = Child("Forward", root->transform());
        marker->AddComponent<NSidedForwardDirection>();
        // Only the marker is turned and the root keeps its rotation, so a test can change which
        // way a room faces by this one child.
        marker->transform()->SetLocalEulerAngles({0, yaw, 0});
        room.marker = marker->transform();
        GameObject* frame = Child("Frame", root->transform());
        frame->AddComponent<NSidedFrame>();
        // The follower sits below the frame object, not on it. Its rotationOffset is where the
        // half turns given to a room show up.
        room.frame = Child("Follower", frame->transform())->AddComponent<TransformFollower>();
        GameObject* treeRoot = Child("TreeRoot", root->transform());
        treeRoot->AddComponent<NSidedTreeRoot>();
        room.treeRoot = treeRoot->transform();
        Child("PathRoot", root->transform())->AddComponent<NSidedFinalPathRoot>();
        rooms.push_back(room);
        return room;
    }
    // A switcher over n rooms, all facing away unless yaws say otherwise.
    ViewportSwitcher* Switcher(const std::vector<float>& yaws, int total) {
        // One room is added per yaw, so at least two yaws are needed: rooms 0 and 1 become front
        // and rear below. The total is passed separately and may be smaller than the number of
        // rooms, which lets tests tell wrapping over the cycle from wrapping over the array.
        for (float yaw : yaws) AddRoom(yaw);
        auto* switcher = GameObject::Create("Switcher")->AddComponent<ViewportSwitcher>();
        switcher->viewPortController = controller;
        for (auto& room : rooms) switcher->rooms.emplace_back(room.root);
        switcher->totalRooms = total;
        controller->frontRoot = rooms[0].root;
        controller->rearRoot = rooms[1].root;
        return switcher;
    }
    // Degrees as accumulated, not reduced to one circle: two half turns read 360, not 0.
    float Turn(int room) const { return rooms[room].frame->rotationOffset.y; }

    eng::Camera* mainCamera = nullptr;
    CameraViewportController* controller = nullptr;
    std::vector<Room> rooms;
};

::testing::AssertionResult Near(Vector3 a, Vector3 b) {
    if (glm::length(a - b) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

TEST(NSidedFacing, ARoomFacesTheViewOnlyStrictlyAlongIt) {
    EXPECT_TRUE(nsided::FacesView(nsided::kViewDirection));
    // The two products have equal size and opposite signs and cancel exactly, so this tests the
    // boundary itself: a dot of 0 does not count as facing.
    EXPECT_FALSE(nsided::FacesView({0.70710677f, 0.0f, -0.70710677f})) << "perpendicular (dot exactly 0)";
    EXPECT_FALSE(nsided::FacesView({-0.70710677f, 0.0f, 0.70710677f})) << "perpendicular the other way";
    EXPECT_TRUE(nsided::FacesView({0.0f, 0.0f, -1.0f}));
}

TEST_F(RoomCycleTest, IndicesWrapOverTheRoomsInTheCycle) {
    // Five rooms with a cycle of three make the two wrapping rules differ: below 0 is 2 for the
    // switcher, which wraps over totalRooms, and 4 for the regions, which wrap over their whole
    // array. Index 4 lies outside the cycle; below it is plainly 3, while above it returns to 0.
    ViewportSwitcher* switcher = Switcher({kAway, kAway, kAway, kAway, kAway}, 3);
    auto* regions = GameObject::Create("Regions")->AddComponent<NSidedRegions>();
    regions->rooms = switcher->rooms;
    struct Case {
        int index, below, above, regionsBelow, regionsAbove;
    } cases[] = {{0, 2, 1, 4, 1}, {1, 0, 2, 0, 2}, {2, 1, 0, 1, 3}, {4, 3, 0, 3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(switcher->GetIndexBelow(c.index), c.below) << c.index;
        EXPECT_EQ(switcher->GetIndexAbove(c.index), c.above) << c.index;
        EXPECT_EQ(regions->GetIndexBelow(c.index), c.regionsBelow) << c.index;
        EXPECT_EQ(regions->GetIndexAbove(c.index), c.regionsAbove) << c.index;
    }
}

TEST_F(RoomCycleTest, TreeStagesPingPongAndRetrace) {
    ViewportSwitcher* switcher = Switcher({kAway, kAway}, 2);
    for (int i = 0; i < 4; ++i) switcher->trees.emplace_back(GameObject::Create("Tree")->transform());
    std::vector<int> up;
    // Each result is fed back as the next argument. Stage 2 gives 3 on the way up but 1 after the
    // turn at the end, so the answer depends on a direction the switcher keeps between calls and
    // not on the argument alone.
    for (int stage = 0, i = 0; i < 7; ++i) up.push_back(stage = switcher->GetTreeIndexAbove(stage));
    EXPECT_EQ(up, (std::vector<int>{1, 2, 3, 2, 1, 0, 1}));
    std::vector<int> down;
    // Starts at the top stage and runs down to 0, where the direction turns and the next step is 1
    // again.
    for (int stage = 3, i = 0; i < 4; ++i) down.push_back(stage = switcher->GetTreeIndexBelow(stage));
    EXPECT_EQ(down, (std::vector<int>{2, 1, 0, 1}));
}

TEST_F(RoomCycleTest, TheRearRoomIsDrawnFirstAndTheBetterFacingRoomComesToTheFront) {
    AddRoom(kAway);
    AddRoom(kFacingDown);
    AddRoom(kAway);
    controller->frontRoot = rooms[0].root;
    controller->rearRoot = rooms[1].root;
    // Parking uses the room's index in this list: the off position is (0, 0, -100) and room i goes
    // to (i + 2) times it. The offset of 2 keeps parked rooms clear of the origin and of -100,
    // where the front and rear rooms stand.
    controller->SetRoots({rooms[0].root, rooms[1].root, rooms[2].root});
    EXPECT_FALSE(rooms[2].camera->enabled()) << "neither front nor rear";
    EXPECT_TRUE(Near(rooms[2].root->position(), {0, 0, -400})) << "parked at the off position times (2 + 2)";

    // Room 1 already faces the view better, but with scrolling off the frame makes no exchange.
    Frames();
    EXPECT_TRUE(rooms[0].camera->enabled());
    EXPECT_FALSE(rooms[1].camera->enabled()) << "scrolling off: only the front room is drawn";
    EXPECT_EQ(controller->frontRoot.get(), rooms[0].root);

    controller->EnableViewportScrolling();
    EXPECT_EQ(mainCamera->cullingMask, 1 << eng::Project::NameToLayer("AlwaysShow"));
    // The forward dots are -1 for room 0 and 0.91 for room 1, so this frame swaps the two roots,
    // and their places and camera depths with them.
    Frames();
    EXPECT_EQ(controller->frontRoot.get(), rooms[1].root) << "the rear room faced the view better";
    EXPECT_EQ(controller->rearRoot.get(), rooms[0].root);
    EXPECT_TRUE(Near(rooms[1].root->position(), {0, 0, 0}));
    EXPECT_TRUE(Near(rooms[0].root->position(), {0, 0, -100}));
    // The camera with the lower depth renders first, so the rear room at -10 is drawn before the
    // front room at -5. Both clear depth only, which keeps the rear room's colours on screen where
    // the front room draws nothing.
    EXPECT_EQ(rooms[0].camera->depth, -10.0f);
    EXPECT_EQ(rooms[1].camera->depth, -5.0f);
    EXPECT_EQ(rooms[0].camera->clearFlags, eng::CameraClearFlags::Depth);
    EXPECT_EQ(rooms[1].camera->clearFlags, eng::CameraClearFlags::Depth);
    EXPECT_TRUE(Near(CameraViewportController::forwardWS, nsided::kViewDirection));

    controller->KillMainCamera();
    EXPECT_EQ(mainCamera->cullingMask, 0);
}

TEST_F(RoomCycleTest, TheFrontRoomCannotBecomeTheRear) {
    AddRoom(kAway);
    AddRoom(kAway);
    AddRoom(kAway);
    controller->frontRoot = rooms[0].root;
    controller->rearRoot = rooms[1].root;
    controller->SetRoots({rooms[0].root, rooms[1].root, rooms[2].root});
    // Asking for the front room as rear is ignored; otherwise one room would hold both places.
    controller->SetRearViewport(rooms[0].root);
    EXPECT_EQ(controller->rearRoot.get(), rooms[1].root);
    EXPECT_FALSE(rooms[2].camera->enabled());
    // Room 2 takes the rear place, and the room it replaces is parked with its camera off: index 1
    // goes to (1 + 2) * -100 = -300.
    controller->SetRearViewport(rooms[2].root);
    EXPECT_EQ(controller->rearRoot.get(), rooms[2].root);
    EXPECT_TRUE(rooms[2].camera->enabled());
    EXPECT_FALSE(rooms[1].camera->enabled());
    EXPECT_TRUE(Near(rooms[1].root->position(), {0, 0, -300}));
}

TEST_F(RoomCycleTest, TurningDownPreparesTheRoomBelowAndTurnsItsFrameEveryFrameItFacesTheView) {
    // Room 0 faces down the cycle, so the next index is 0 - 1, wrapped to 2. Rooms 3 and 4 exist
    // only to show a wrap over the whole array, which would give 4. Room 2 faces the view as well,
    // which is the condition for turning its frame.
    ViewportSwitcher* switcher = Switcher({kFacingDown, kAway, kFacingUp, kAway, kAway}, 3);
    controller->viewportScrollingEnabled = true;
    Frames();
    EXPECT_EQ(switcher->_nextIndex, 2) << "below 0 wraps over totalRooms, not over all five rooms";
    EXPECT_EQ(controller->rearRoot.get(), rooms[2].root);
    EXPECT_FLOAT_EQ(Turn(2), 180.0f);
    Frames();
    EXPECT_FLOAT_EQ(Turn(2), 360.0f) << "the half turn is repeated while the next room faces the view";
    EXPECT_FLOAT_EQ(Turn(0), 0.0f);
}

TEST_F(RoomCycleTest, ACurrentRoomTurnedAwayExchangesCurrentAndNext) {
    // No room faces the view, so room 1 is no better than room 0 after the exchange. The expected
    // 1 and 0 show that a frame makes a single exchange and does not go on to swap back.
    ViewportSwitcher* switcher = Switcher({kAway, kAway, kAway}, 3);
    controller->viewportScrollingEnabled = true;
    switcher->treeGrowing = true;
    // The tree stages must be exchanged along with the rooms, so that each stage stays with the
    // room it was shown in: 2 and 3 become 3 and 2.
    switcher->_currentTreeIndex = 2;
    switcher->_nextTreeIndex = 3;
    for (int i = 0; i < 4; ++i) switcher->trees.emplace_back(GameObject::Create("Tree")->transform());
    Frames();
    EXPECT_EQ(switcher->_currentIndex, 1);
    EXPECT_EQ(switcher->_nextIndex, 0);
    EXPECT_EQ(switcher->_currentTreeIndex, 3);
    EXPECT_EQ(switcher->_nextTreeIndex, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(switcher->trees[i]->gameObject()->activeSelf(), i >= 2) << "only the two stages in view";
}

TEST_F(RoomCycleTest, GrowingTreesHangInTheNextRoomAndTheFinalPathFollowsTheLastStage) {
    // Room 0 faces up the cycle, so room 1 is next, and the tree stage steps up with it.
    ViewportSwitcher* switcher = Switcher({kFacingUp, kAway, kAway}, 3);
    controller->viewportScrollingEnabled = true;
    for (int i = 0; i < 3; ++i) switcher->trees.emplace_back(GameObject::Create("Tree")->transform());
    switcher->finalPath = GameObject::Create("Path")->transform();
    switcher->StartTreeGrowing();
    // Set after StartTreeGrowing() so that the call cannot overwrite it. With three stages, 1
    // steps up to 2, which is both even and the last, so one frame covers the tree's turn and the
    // final path.
    switcher->_currentTreeIndex = 1;
    Frames();
    ASSERT_EQ(switcher->_nextTreeIndex, 2);
    Transform* tree = switcher->trees[2].get();
    EXPECT_EQ(tree->parent(), rooms[1].treeRoot);
    EXPECT_TRUE(Near(tree->forward(), -rooms[1].marker->forward())) << "even stages turn half round";
    EXPECT_EQ(switcher->finalPath->parent()->gameObject()->name(), "PathRoot");
    EXPECT_TRUE(switcher->finalPath->IsChildOf(rooms[1].root)) << "the last stage brings the final path";

    switcher->_currentTreeIndex = 0;
    // The neighbour of a stage depends on these kept directions, so they are set together with the
    // stage; the first frame may have changed them. Stage 0 then leads to 1, which is not the last
    // of three, and the path is released.
    switcher->_belowDirection = switcher->_aboveDirection = 1;
    Frames();
    EXPECT_EQ(switcher->_nextTreeIndex, 1);
    EXPECT_EQ(switcher->finalPath->parent(), nullptr);
    EXPECT_TRUE(Near(switcher->finalPath->position(), {30, 50, -30})) << "parked while no room shows the last stage";
}

// In the bridge and water cases the front room gets a half turn if it faces away and the rear room
// if it faces the view. The tree case reverses both tests: front room 3 faces the view and is
// turned, and rear room 2 faces away and is turned.
TEST_F(RoomCycleTest, CheckpointsRestoreTheirArrangements) {
    struct Case {
        const char* name;
        void (ViewportSwitcher::*restore)();
        int total, front, rear;
        std::vector<float> turns; // of the five rooms' frames afterwards
    } cases[] = {
        // Rooms 0, 1 and 3 face the view, 2 and 4 do not.
        {"bridge", &ViewportSwitcher::CheckpointBridgeRooms, 4, 2, 3, {0, 0, 180, 180, 0}},
        {"water", &ViewportSwitcher::CheckpointWaterRooms, 4, 0, 1, {0, 180, 0, 0, 0}},
        {"tree (the opposite rule)", &ViewportSwitcher::CheckpointTreeRooms, 2, 3, 2, {0, 0, 180, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own SetUp ran just once, so each case rebuilds the world itself. The room
        // list must be emptied too: AddRoom appends, and indices would otherwise still name the
        // previous case's rooms.
        eng::ResetRuntime();
        rooms.clear();
        SetUp();
        // The total starts at 1, which none of the cases expects, so a restore that left it alone
        // would be noticed.
        ViewportSwitcher* switcher = Switcher({kFacingDown, kFacingUp, kAway, kFacingUp, kAway}, 1);
        Frames();
        (switcher->*c.restore)();
        EXPECT_EQ(switcher->totalRooms, c.total);
        EXPECT_EQ(controller->frontRoot.get(), rooms[c.front].root);
        EXPECT_EQ(controller->rearRoot.get(), rooms[c.rear].root);
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(Turn(i), c.turns[i]) << "frame of room " << i;
            const bool shown = i == c.front || i == c.rear;
            EXPECT_EQ(rooms[i].camera->enabled(), shown) << "camera of room " << i;
        }
    }
}

TEST_F(RoomCycleTest, TheSecondPhaseKeepsReadingTheFirstTwoMarkers) {
    ViewportSwitcher* switcher = Switcher({kAway, kAway, kFacingUp, kFacingUp}, 4);
    // The marker list is filled during this frame, from the four rooms present at the time, and so
    // before the phase changes.
    Frames();
    switcher->SecondPhaseRooms();
    // Fatal on failure, because the next lines index both entries.
    ASSERT_EQ(switcher->rooms.size(), 2u);
    EXPECT_EQ(switcher->rooms[0].get(), rooms[2].root);
    EXPECT_EQ(switcher->rooms[1].get(), rooms[3].root);
    EXPECT_EQ(switcher->_roomForwards[0].get(), rooms[0].marker) << "the marker list is not rebuilt";
    controller->viewportScrollingEnabled = true;
    Frames();
    // Index 0 is room 2 in rooms but room 0 in _roomForwards. Room 0 faces away, so the frame
    // exchanges current 0 and next 1.
    EXPECT_EQ(switcher->_currentIndex, 1) << "room 2 faces the view, but the stale marker of room 0 does not";
}

TEST_F(RoomCycleTest, ScenesArraysTooShortForAnIndexAreReported) {
    ViewportSwitcher* switcher = Switcher({kFacingUp, kAway}, 2);
    Frames();
    // Capturing starts after the first frame, so the messages checked below come from the calls
    // that follow.
    eng::LogCapture log;
    // The bridge arrangement needs rooms 2 and 3, and only 0 and 1 exist. The indices must be
    // checked before anything is stored, or totalRooms would already be 4 when the error is
    // reported.
    switcher->CheckpointBridgeRooms();
    switcher->SecondPhaseRooms();
    switcher->treeGrowing = true; // with no trees at all
    controller->viewportScrollingEnabled = true;
    Frames();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "rooms has no entry 2"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "trees has no entry"));
    EXPECT_EQ(switcher->totalRooms, 2) << "a restore that cannot be made changes nothing";
    EXPECT_EQ(switcher->rooms.size(), 2u);

    // An index already out of range is reported when the frame uses it, in place of a read past
    // the end of the two rooms.
    switcher->_currentIndex = 7;
    Frames();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "rooms has no entry 7"));
}

TEST_F(RoomCycleTest, RegionsChooseTheirNextRoomByTheReversedLeftTest) {
    // With this yaw the switcher would step up to room 1; the regions step down, and 0 - 1 wraps
    // to 3 over four rooms.
    for (float yaw : {kFacingUp, kAway, kAway, kAway}) AddRoom(yaw);
    auto* regions = GameObject::Create("Regions")->AddComponent<NSidedRegions>();
    for (auto& room : rooms) regions->rooms.emplace_back(room.root);
    Frames();
    EXPECT_EQ(regions->_nextIndex, 3) << "left dot above 0 steps down, wrapping over all rooms";
    EXPECT_TRUE(Near(rooms[0].root->position(), {0, 0, 0}));
    EXPECT_TRUE(Near(rooms[3].root->position(), {0, 0, 0}));
    // The inactive point is (60, 60, 60), so room 1 stands at 2 * 60 = 120. The factor gives each
    // parked room a place of its own, and the + 1 keeps room 0 off the origin when it is parked.
    EXPECT_TRUE(Near(rooms[1].root->position(), {120, 120, 120})) << "parked at (i + 1) times the inactive point";
    // Turning the current room's marker away is enough to exchange current and next. Room 3 faces
    // away too, but again there is one exchange in the frame.
    rooms[0].marker->SetLocalEulerAngles({0, kAway, 0});
    Frames();
    EXPECT_EQ(regions->_currentIndex, 3);
    EXPECT_EQ(regions->_nextIndex, 0);
}

TEST_F(RoomCycleTest, TheFinalRoomComesToTheFrontAlone) {
    ViewportSwitcher* switcher = Switcher({kAway, kFacingUp, kAway}, 3);
    Frames();
    // Room 1 becomes the front room and room 0 the rear. The front room is turned because it faces
    // the view, the same test as in the tree checkpoint.
    switcher->AssignFinalRoom();
    EXPECT_EQ(controller->frontRoot.get(), rooms[1].root);
    EXPECT_EQ(controller->rearRoot.get(), rooms[0].root);
    EXPECT_FLOAT_EQ(Turn(1), 180.0f) << "room 1 faces the view";
    EXPECT_TRUE(rooms[1].camera->enabled());
    controller->ShowOnlyFinalRoom();
    EXPECT_TRUE(Near(rooms[1].root->position(), {0, 0, 0}));
    // Parked by the controller's rule for index 0: (0 + 2) * -100 = -200, no longer the rear place
    // at -100.
    EXPECT_TRUE(Near(rooms[0].root->position(), {0, 0, -200}));
    EXPECT_FALSE(rooms[0].camera->enabled());
    EXPECT_EQ(rooms[1].camera->clearFlags, eng::CameraClearFlags::Depth);
}

} // namespace
