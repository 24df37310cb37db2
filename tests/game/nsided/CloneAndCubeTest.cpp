// The heroine's clone and the turning cube: the clone stands in its room
// where she stands in hers, is hidden in her room, plays her clips, and the
// swap moves her onto the brush under it; the cube halts her while it turns
// or while her room is turned away, and swaps once each time it comes to rest.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "WalkWorld.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/DropShadow.h"
#include "game/character/QuennaTeleport.h"
#include "game/nsided/CameraViewportController.h"
#include "game/nsided/NSidedCubeLogic.h"
#include "game/nsided/NSidedMarkers.h"
#include "game/nsided/QuennaCloneFollower.h"
#include "game/pieces/Rotatable.h"
#include "game/scene/GameScene.h"

using eng::GameObject;
using eng::Transform;
using eng::Vector3;

namespace {

// Counts the halts the cube asks of her.
class CountingHeroine : public CharacterLocomotion {
public:
    // Counts first and then passes the call on, so she really halts and the tests see her normal
    // behaviour.
    void Stop() override {
        ++stops;
        CharacterLocomotion::Stop();
    }
    int stops = 0;
};

::testing::AssertionResult Near(Vector3 a, Vector3 b) {
    // Tolerates rounding of less than 0.0001 in distance. A position that is not a number fails,
    // as the comparison is then false.
    if (glm::length(a - b) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

GameObject* Child(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go;
}

eng::MeshRenderer* Body(Transform* parent) {
    GameObject* body = Child("Body", parent);
    body->AddComponent<eng::MeshFilter>();
    return body->AddComponent<eng::MeshRenderer>();
}

// Two rooms a hundred units apart, each with a row of tiles; the heroine in
// the first, her clone in the second.
class CloneTest : public ::testing::Test {
protected:
    // Room A has one tile more than room B, so RoomA.T2 has no counterpart; the test for a swap
    // with nowhere to go depends on this. The world settles last, after the follower has its
    // source, target and teleport.
    void SetUp() override {
        roomA = Room("RoomA", {0, 0, 0}, 3);
        roomB = Room("RoomB", {0, 0, -100}, 2);
        GameObject* player = GameObject::Create("Player");
        her = player->AddComponent<CountingHeroine>();
        her->shadowRootTransform = Child("ShadowRoot", player->transform())->transform();
        world.root->SetPlayer(player);
        GameObject* model = Child("Model", player->transform());
        herClips = Clips(model);
        GameObject* shadow = Child("Shadow", player->transform());
        shadow->transform()->SetLocalPosition({0, 0.5f, 0});
        shadow->AddComponent<eng::MeshFilter>();
        shadow->AddComponent<eng::MeshRenderer>();
        shadow->AddComponent<DropShadow>();

        holder = Child("CloneHolder", roomB)->transform();
        GameObject* clone = Child("Clone", holder);
        cloneBody = Body(clone->transform());
        follower = clone->AddComponent<QuennaCloneFollower>();
        follower->source = herClips;
        follower->target = Clips(clone);
        follower->teleport = GameObject::Create("Teleport")->AddComponent<QuennaTeleport>();
        world.Settle();
    }
    Transform* Room(const std::string& name, Vector3 at, int tiles) {
        GameObject* room = GameObject::Create(name);
        room->transform()->SetPosition(at);
        room->AddComponent<QuennaCloneRoot>();
        for (int i = 0; i < tiles; ++i) {
            // Tiles are placed in world space and then attached with their place kept, so tiles of
            // equal number differ by just the distance between the rooms: T1 lies at (1, 0, 0) in
            // room A and (1, 0, -100) in room B. The name, such as RoomA.T1, is how tests find
            // them.
            NavBrushComponent* tile = world.Tile(name + ".T" + std::to_string(i), at + Vector3{float(i), 0, 0});
            tile->transform()->SetParent(room->transform(), true);
        }
        GameObject* marker = Child("Forward", room->transform());
        marker->AddComponent<NSidedForwardDirection>();
        return room->transform();
    }
    // She and the clone get clips of the same names, which lets a test compare their states name
    // by name. Automatic play is off so that the test chooses what runs.
    static eng::Animation* Clips(GameObject* go) {
        auto* clips = go->AddComponent<eng::Animation>();
        clips->playAutomatically = false;
        clips->AddClip(WalkWorld::Clip("Walk", 1.0f, true));
        clips->AddClip(WalkWorld::Clip("Idle", 1.0f, true));
        return clips;
    }
    NavBrushComponent* Tile(const std::string& name) {
        // The name must exist, as the result of the search is used unchecked.
        return GameObject::Find(name)->GetComponent<NavBrushComponent>();
    }
    // Sets both her position and her brush, so the two agree before a frame runs.
    void Put(const std::string& tile) {
        NavBrushComponent* brush = Tile(tile);
        her->transform()->SetPosition(brush->transform()->position());
        her->Teleport(brush);
    }

    WalkWorld world;
    Transform* roomA = nullptr;
    Transform* roomB = nullptr;
    CountingHeroine* her = nullptr;
    eng::Animation* herClips = nullptr;
    Transform* holder = nullptr;
    eng::MeshRenderer* cloneBody = nullptr;
    QuennaCloneFollower* follower = nullptr;
};

// She stands on the tile at x = 1 of room A, so the clone belongs at the same offset in room B,
// (1, 0, -100). The shadow copy is expected there too, drawn 0.1 units toward the camera.
TEST_F(CloneTest, TheCloneStandsInItsRoomWhereSheStandsInHers) {
    Put("RoomA.T1");
    her->SetLocomotionNodes(Tile("RoomA.T1"), Vector3{1, 0, 0});
    WalkWorld::Frame();
    EXPECT_TRUE(Near(follower->transform()->position(), {1, 0, -100}));
    const eng::Quaternion hers = her->transform()->localRotation();
    // Guards for the rotation check below, which would prove nothing if she were unturned. The w
    // of a rotation is the cosine of half its angle, so a value under 0.999 means a turn of more
    // than about 5 degrees.
    ASSERT_GT(std::abs(hers.w), 0.0f);
    ASSERT_LT(std::abs(hers.w), 0.999f) << "she is turned, so the copy shows";
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(holder->localRotation(), hers)), 1.0f, 1e-5f);
    GameObject* shadow = follower->shadowCopy();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->transform()->parent(), holder);
    EXPECT_EQ(shadow->GetComponent<DropShadow>(), nullptr) << "the copy no longer follows brushes";
    const Vector3 toCamera = -0.1f * world.camera->transform()->forward();
    EXPECT_TRUE(Near(shadow->transform()->position(), Vector3{1, 0, -100} + toCamera));
}

// The last case brings her back to room A, which shows that the hiding is undone. It uses the tile
// without a counterpart, so the clone is shown even where no brush lies under it.
TEST_F(CloneTest, TheCloneAndItsShadowAreHiddenOnlyWhileSheIsInItsRoom) {
    struct Case {
        const char* tile;
        bool shown;
    } cases[] = {{"RoomA.T0", true}, {"RoomB.T0", false}, {"RoomA.T2", true}};
    for (const Case& c : cases) {
        Put(c.tile);
        WalkWorld::Frame();
        EXPECT_EQ(cloneBody->enabled(), c.shown) << c.tile;
        auto* shadow = follower->shadowCopy()->GetComponent<eng::MeshRenderer>();
        EXPECT_EQ(shadow->enabled(), c.shown) << c.tile;
    }
}

TEST_F(CloneTest, TheClonePlaysHerClipAtHerTime) {
    herClips->Play("Walk");
    herClips->GetState("Walk")->SetTime(0.25f);
    WalkWorld::Frame();
    eng::AnimationState* mirrored = follower->target->GetState("Walk");
    EXPECT_TRUE(mirrored->enabled());
    // Compared with her own state after the frame and not with 0.25, because the frame may move
    // her clip on.
    EXPECT_FLOAT_EQ(mirrored->time(), herClips->GetState("Walk")->time());
    EXPECT_FALSE(follower->target->GetState("Idle")->enabled());
}

TEST_F(CloneTest, TheSwapWaitsAFrameThenPutsHerOnTheBrushUnderTheClone) {
    Put("RoomA.T1");
    WalkWorld::Frame();
    follower->SwapCloneWithQuenna();
    EXPECT_EQ(her->lastValidBrush(), Tile("RoomA.T1")) << "the first step only waits";
    WalkWorld::Frame();
    EXPECT_EQ(her->lastValidBrush(), Tile("RoomB.T1"));
    EXPECT_TRUE(Near(her->transform()->position(), {1, 0, -100}));
    // After the swap she is in the clone's room, so the clone is hidden by the same frame.
    EXPECT_FALSE(cloneBody->enabled());
}

TEST_F(CloneTest, NoSwapWhereSheAlreadyStandsOrNoBrushLiesUnderTheClone) {
    struct Case {
        const char* tile;
        const char* why;
    } cases[] = {{"RoomB.T1", "the brush under the clone is her own"},
                 {"RoomA.T2", "room B has no tile there"}};
    for (const Case& c : cases) {
        Put(c.tile);
        WalkWorld::Frame();
        follower->SwapCloneWithQuenna();
        // One frame more than the swap waits in the test above, so a swap made by mistake would
        // have shown by now.
        WalkWorld::Frames(2);
        EXPECT_EQ(her->lastValidBrush(), Tile(c.tile)) << c.why;
    }
}

// The cube: a handle under the container, her rooms recorded by the controller.
class CubeTest : public CloneTest {
protected:
    // The base set-up must run first, as the rooms and the follower it makes are handed to the
    // controller and the cube logic here.
    void SetUp() override {
        CloneTest::SetUp();
        GameObject* cube = GameObject::Create("Cube");
        GameObject* handle = Child("Handle", cube->transform());
        rotatable = handle->AddComponent<Rotatable>();
        collider = handle->AddComponent<eng::BoxCollider>();
        viewports = GameObject::Create("Viewports")->AddComponent<CameraViewportController>();
        viewports->_roots = {roomA, roomB};
        logic = GameObject::Create("CubeLogic")->AddComponent<NSidedCubeLogic>();
        logic->mainContainer = cube->transform();
        logic->viewportController = viewports;
        logic->followers = {follower};
        // The cube rests from the start: its first swap is done with here.
        WalkWorld::Frames(2);
    }
    // Turns the marker of room A and has the controller record where she is. She must already have
    // been put in room A for that to be the room recorded.
    void FaceHerRoom(eng::Quaternion facing) {
        nsided::ForwardMarker(roomA)->SetRotation(facing);
        viewports->UpdateQuennaCurrentRoom();
    }
    // Facings whose forward is exactly +z, +x and -z.
    static inline const eng::Quaternion kAlongZ{1.0f, 0.0f, 0.0f, 0.0f};
    // A turn of 120 degrees about the diagonal, which carries z to x. Its parts of 0.5 are exact
    // in binary, while a quarter turn about y would need a rounded square root and could miss a
    // dot product of exactly 0.
    static inline const eng::Quaternion kAlongX{0.5f, 0.5f, 0.5f, 0.5f};
    static inline const eng::Quaternion kBackward{0.0f, 0.0f, 1.0f, 0.0f};

    Rotatable* rotatable = nullptr;
    eng::BoxCollider* collider = nullptr;
    CameraViewportController* viewports = nullptr;
    NSidedCubeLogic* logic = nullptr;
};

// The dot of the room's forward with the camera's is 1, 0 and -1 for the three facings, and she is
// halted from 0 upward: once a frame, so 3 times in 3 frames.
TEST_F(CubeTest, AtRestSheIsHaltedEveryFrameWhileHerRoomIsTurnedAway) {
    // The camera looks along +z, so the dot products below are exact.
    world.camera->transform()->SetRotation(kAlongZ);
    struct Case {
        eng::Quaternion facing;
        bool autoStop;
        int stops;
        const char* why;
    } cases[] = {{kAlongZ, true, 3, "her room points along the camera"},
                 {kAlongX, true, 3, "edge-on (dot exactly 0) counts as turned away"},
                 {kBackward, true, 0, "her room faces the camera"},
                 {kAlongZ, false, 0, "the automatic stop is off"}};
    Put("RoomA.T0");
    for (const Case& c : cases) {
        FaceHerRoom(c.facing);
        ASSERT_EQ(viewports->roomContainingQuenna(), roomA);
        if (c.autoStop) logic->ActivateAutoQuennaStop();
        else logic->DeactivateAutoQuennaStop();
        // Cleared after the room and the switch are set, so that just the halts of the next three
        // frames are counted.
        her->stops = 0;
        WalkWorld::Frames(3);
        EXPECT_EQ(her->stops, c.stops) << c.why;
    }
}

// The stop is switched on but no room has been recorded, so there is no facing to judge and she
// must be left alone.
TEST_F(CubeTest, NoRoomRecordedNoHalt) {
    logic->ActivateAutoQuennaStop();
    her->stops = 0;
    WalkWorld::Frames(3);
    EXPECT_EQ(her->stops, 0);
}

TEST_F(CubeTest, TurningTheCubeHaltsHerOnceAndEachRestSwapsOnce) {
    Put("RoomA.T1");
    // Her room faces the camera, so the automatic stop has no cause to halt her and the counts
    // below come from the turning alone.
    FaceHerRoom(kBackward);
    logic->ActivateAutoQuennaStop();
    her->stops = 0;
    WalkWorld::Frames(3);
    EXPECT_EQ(her->lastValidBrush(), Tile("RoomA.T1")) << "one swap per rest";
    EXPECT_EQ(her->stops, 0);

    // The cube goes through three stages: dragged, snapping, at rest. The halt belongs to the
    // start of the first and the swap to the start of the last; two frames are run after it
    // because the swap itself waits one.
    rotatable->StartDrag();
    WalkWorld::Frames(3);
    EXPECT_EQ(her->stops, 1) << "halted as the cube starts to turn, once";
    rotatable->Snap();
    WalkWorld::Frames(2);
    EXPECT_EQ(her->lastValidBrush(), Tile("RoomA.T1")) << "no swap while it settles";
    rotatable->EndSnapping();
    WalkWorld::Frames(2);
    EXPECT_EQ(her->lastValidBrush(), Tile("RoomB.T1")) << "swapped as it came to rest";
    EXPECT_EQ(her->stops, 1);
}

// Room B stays at z = -100 throughout. Room A still counts as being at the front when 0.707 units
// from the origin, (0.5, 0, 0.5), but not at 1 unit. With neither room there, the first clone of
// the list is chosen.
TEST_F(CubeTest, TheSwapGoesToTheCloneWhoseRoomStandsAtTheFront) {
    auto* second = Child("Clone2", Child("Holder2", roomA)->transform())->AddComponent<QuennaCloneFollower>();
    logic->followers = {follower, second};
    struct Case {
        Vector3 roomA;
        QuennaCloneFollower* chosen;
    } cases[] = {{{0, 0, 0}, second}, {{0.5f, 0, 0.5f}, second}, {{1, 0, 0}, follower}, {{0, 0, 60}, follower}};
    for (const Case& c : cases) {
        roomA->SetPosition(c.roomA);
        EXPECT_EQ(logic->FrontFollower(), c.chosen) << c.roomA.x << ", " << c.roomA.z;
    }
}

// The logic was given the container and not the collider, so this also shows that handles are
// found beneath the container.
TEST_F(CubeTest, TheHandlesAreSwitchedOffAndOnTogether) {
    logic->DisableAllRotators();
    EXPECT_FALSE(collider->enabled());
    logic->EnableAllRotators();
    EXPECT_TRUE(collider->enabled());
}

// Three frames at rest without a clone must give one error, not three. The capture starts before
// the list is emptied, so the message cannot slip past it.
TEST_F(CubeTest, NoCloneToSwapWithIsSaidOnce) {
    eng::LogCapture log;
    logic->followers.clear();
    WalkWorld::Frames(3);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "followers holds no clone"));
}

} // namespace
