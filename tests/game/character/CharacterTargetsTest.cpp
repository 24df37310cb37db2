// The action targets that level data uses on characters: head tracking, a
// custom clip (at once or after the running loop), and the heroine's teleport.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "WalkWorld.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/CharacterLookAt.h"
#include "game/character/CustomAnimTarget.h"
#include "game/character/QuennaTeleport.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using State = BaseLocomotion::LocomotionState;

// Three tiles, the heroine standing on A, and two clips on her own object: Idle, which loops for
// one second, and Wave, which runs once for a quarter second.
class CharacterTargets : public ::testing::Test {
protected:
    void SetUp() override {
        a = world.Tile("A", {0, 0, 0});
        b = world.Tile("B", {1, 0, 0});
        far = world.Tile("Far", {5, 0, 0});
        her = world.Heroine({0, 0, 0});
        clips = her->gameObject()->AddComponent<eng::Animation>();
        for (auto [name, length, loop] : {std::tuple{"Idle", 1.0f, true}, std::tuple{"Wave", 0.25f, false}}) {
            auto clip = std::make_shared<eng::AnimationClip>(name);
            clip->SetLength(length);
            if (loop) clip->wrapMode = eng::ClipWrapMode::Loop;
            clips->AddClip(clip);
        }
        her->animatedObject = her->gameObject();
        world.Settle();
        // The tests start from a heroine who has already found her tile, so a setup that left her
        // without one stops here.
        ASSERT_EQ(her->lastValidBrush(), a);
    }
    // Makes a target that plays Wave and leaves its character unset. The frame run before
    // returning gives the target time to start, and by then it has found the heroine by itself.
    CustomAnimTarget* Target(Vector3 at) {
        GameObject* go = GameObject::Create("Spot");
        go->transform()->SetPosition(at);
        auto* target = go->AddComponent<CustomAnimTarget>();
        target->animName = "Wave";
        WalkWorld::Frame();
        return target;
    }

    WalkWorld world;
    NavBrushComponent *a = nullptr, *b = nullptr, *far = nullptr;
    CharacterLocomotion* her = nullptr;
    eng::Animation* clips = nullptr;
};

} // namespace

TEST_F(CharacterTargets, LookAtMeTurnsHeadTrackingOnTowardTheObject) {
    GameObject* go = GameObject::Create("Bird");
    auto* look = go->AddComponent<CharacterLookAt>();
    look->LookAtMe(); // no character: nothing
    look->character = her;
    // Cleared first, so that a true value afterwards can only come from LookAtMe.
    her->lookAtObject = false;
    look->LookAtMe();
    EXPECT_TRUE(her->lookAtObject);
    EXPECT_EQ(her->lookAtObjectTarget.get(), go->transform());
}

TEST_F(CharacterTargets, StartAnimationTakesTheHeroineAndFacesOnlyWhenAsked) {
    CustomAnimTarget* target = Target({0, 0, 3});
    EXPECT_EQ(target->character.get(), her) << "the heroine when unset";
    // Her rotation is kept from before the call, because with faceTarget off the clip must start
    // without turning her.
    eng::Quaternion before = her->transform()->rotation();
    target->faceTarget = false;
    target->StartAnimation();
    WalkWorld::Frame();
    EXPECT_EQ(her->locoState(), State::LocoCustomAnim);
    EXPECT_TRUE(clips->IsPlaying("Wave"));
    EXPECT_LT(eng::math::Angle(before, her->transform()->rotation()), 1e-3f);

    for (int i = 0; i < 40; ++i) WalkWorld::Frame();
    // The target moves to her left side along -x, so facing it needs a real turn. A dot product
    // above 0.99 allows about 8 degrees of error.
    target->transform()->SetPosition({-3, 0, 0});
    target->FaceHere();
    WalkWorld::Frame();
    EXPECT_GT(glm::dot(her->transform()->forward(), Vector3(-1, 0, 0)), 0.99f);
}

TEST_F(CharacterTargets, RunAnimationAfterLoopWaitsOutTheRestOfTheRunningLoop) {
    CustomAnimTarget* target = Target({0, 0, 3});
    ASSERT_TRUE(clips->IsPlaying("Idle"));
    while (std::fmod(clips->GetState("Idle")->time(), 1.0f) < 0.5f) WalkWorld::Frame();
    // fmod drops the loops already finished: at a time of 2.6 the running loop is 0.6 through and
    // 0.4 seconds remain. The wait above brings the loop to at least its half, so the rest is at
    // most half a second.
    const float rest = 1.0f - std::fmod(clips->GetState("Idle")->time(), 1.0f);
    target->StartRoutine(target->RunAnimationAfterLoop());
    int frames = 0;
    // The limit of 200 frames keeps a routine that never starts the clip from hanging the test;
    // the check below then fails instead.
    while (her->locoState() != State::LocoCustomAnim && frames < 200) {
        WalkWorld::Frame();
        ++frames;
    }
    // Three frames of slack cover the steps between the loop's end, the routine's wake-up and the
    // change of state.
    EXPECT_NEAR(frames * WalkWorld::kFrame, rest, 3 * WalkWorld::kFrame) << "about half a loop";

    // The routine then waits for the clip, which ends a quarter second later.
    auto run = target->StartRoutine(target->RunAnimation());
    int more = 0;
    while (clips->IsPlaying("Wave") && more < 200) {
        WalkWorld::Frame();
        ++more;
    }
    EXPECT_LE(more, 18);
}

// The place comes from the brush and the facing from the portal object, which is never given a
// position of its own here. Turning it 90 degrees about y swings its forward from +z to +x, the
// direction checked at the end.
TEST_F(CharacterTargets, TeleportPutsHerOnTheBrushFacingAsTheTarget) {
    GameObject* go = GameObject::Create("Portal");
    go->transform()->SetEulerAngles({0, 90, 0});
    auto* teleport = go->AddComponent<QuennaTeleport>();
    teleport->destinationBrush = far;
    teleport->Teleport();
    WalkWorld::Frame();
    EXPECT_EQ(her->lastValidBrush(), far);
    EXPECT_LT(glm::distance(her->transform()->position(), far->transform()->position()), 1e-4f);
    EXPECT_GT(glm::dot(her->transform()->forward(), Vector3(1, 0, 0)), 0.99f);
}
