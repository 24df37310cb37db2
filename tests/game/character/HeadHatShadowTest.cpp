// The heroine's head look (its gates and smoothing), the hat carried by the
// head and hidden while removed, and her shadow hooks: where the drop shadow
// is rooted and how it fades on and off ladders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/DropShadow.h"
#include "game/nav/NavBrushComponent.h"
#include "WalkWorld.h"

namespace {

using eng::Quaternion;
using eng::Vector3;
using State = BaseLocomotion::LocomotionState;
using Type = NavBrushComponent::Type;

const Vector3 kHeadPos{0.0f, 0.66f, 0.0f};

float AngleBetween(Quaternion a, Quaternion b) { return eng::math::Angle(a, b); }

class HeadTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Tile("A", {0, 0, 0});
        her = world.Heroine({0, 0, 0});
        head = Child("Head", kHeadPos);
        hat = Child("Hat", kHeadPos + Vector3(0.0f, 0.15f, 0.05f));
        her->HeadBone = head;
        her->HatBone = hat;
        anim = her->gameObject()->AddComponent<eng::Animation>();
        her->animatedObject = her->gameObject();
        for (const char* name : {"Idle", "Walk"}) AddClip(name, 1.0f, true);
        AddClip("GoToSleep", 2.0f, false);
        AddClip("Wave", 2.0f, false);
        world.Settle();
    }
    eng::Transform* Child(const char* name, Vector3 position) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetParent(her->transform(), false);
        go->transform()->SetLocalPosition(position);
        return go->transform();
    }
    void AddClip(const char* name, float length, bool loop) { anim->AddClip(WalkWorld::Clip(name, length, loop)); }
    // One frame in which the clips put the head back in this pose before the look runs.
    void FrameWithPose(Quaternion sampled = eng::math::Identity()) {
        head->SetLocalRotation(sampled);
        WalkWorld::Frame();
    }
    eng::Transform* Target(Vector3 position) {
        eng::GameObject* go = eng::GameObject::Create("Target");
        go->transform()->SetPosition(position);
        her->lookAtObject = true;
        her->lookAtObjectTarget = go->transform();
        return go->transform();
    }
    WalkWorld world;
    CharacterLocomotion* her = nullptr;
    eng::Transform* head = nullptr;
    eng::Transform* hat = nullptr;
    eng::Animation* anim = nullptr;
};

struct LookCase {
    const char* what;
    Vector3 target; // relative to the head
    bool turns;
};

class HeadLookGates : public HeadTest, public ::testing::WithParamInterface<LookCase> {};

// She faces +z; the head turns only toward points nearer than 20 units within the turn angle (135: dot above 0.25).
TEST_P(HeadLookGates, TheHeadTurnsOnlyTowardNearPointsWithinItsAngle) {
    const LookCase& c = GetParam();
    Target(head->position() + c.target);
    for (int i = 0; i < 60; ++i) FrameWithPose();
    const Vector3 dir = eng::math::Normalized(c.target);
    if (c.turns) {
        EXPECT_NEAR(glm::dot(head->forward(), dir), 1.0f, 1e-3f) << c.what;
        EXPECT_NEAR(glm::dot(head->up(), Vector3(0, 1, 0)), 1.0f, 1e-3f) << c.what << ": the head stays upright";
    } else {
        EXPECT_LT(AngleBetween(head->localRotation(), eng::math::Identity()), 1e-3f) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadLookGates,
    ::testing::Values(LookCase{"45 degrees aside, near", {3, 0, 3}, true},
                      LookCase{"70 degrees aside", {std::sin(70 * eng::math::Deg2Rad), 0, std::cos(70 * eng::math::Deg2Rad)}, true},
                      LookCase{"80 degrees aside: beyond the turn angle", {std::sin(80 * eng::math::Deg2Rad), 0, std::cos(80 * eng::math::Deg2Rad)}, false},
                      LookCase{"behind her", {-3, 0, -3}, false},
                      LookCase{"ahead but 20 units away", {0, 0, 20}, false},
                      LookCase{"aside at 19.9 units", {14.07f, 0, 14.07f}, true}));

TEST_F(HeadTest, TheTurnIsSmoothedAFifthPerFrameAndAHeadFacingAwayIsLeftInItsPose) {
    Target(head->position() + Vector3(3, 0, 3));
    FrameWithPose();
    // From the animated pose a fifth of the way toward the look (45 degrees about y).
    EXPECT_NEAR(AngleBetween(head->rotation(), eng::math::Identity()), 8.89f, 0.05f);
    FrameWithPose();
    EXPECT_NEAR(AngleBetween(head->rotation(), eng::math::Identity()), 16.06f, 0.05f);

    // Turned by the clip more than 60 degrees from her forward: the look leaves the sampled pose, smoothed toward it.
    const Quaternion away = eng::math::AngleAxis(-90.0f, Vector3(0, 1, 0));
    for (int i = 0; i < 60; ++i) FrameWithPose(away);
    EXPECT_LT(AngleBetween(head->localRotation(), away), 1e-2f);
}

TEST_F(HeadTest, TheHatKeepsItsPoseInHeadSpaceAndIsHiddenWhileRemoved) {
    const Vector3 offset = head->InverseTransformPoint(hat->position());
    Target(head->position() + Vector3(3, 0, 3));
    for (int i = 0; i < 30; ++i) FrameWithPose();
    ASSERT_GT(AngleBetween(head->rotation(), eng::math::Identity()), 40.0f);
    EXPECT_LT(glm::length(hat->position() - head->TransformPoint(offset)), 1e-4f);
    EXPECT_NEAR(glm::dot(hat->forward(), head->forward()), 1.0f, 1e-4f);

    her->RemoveHat();
    FrameWithPose();
    EXPECT_EQ(hat->localScale(), Vector3(0.0f));
    hat->SetLocalScale(Vector3(1.0f)); // as a clip would set it
    FrameWithPose();
    EXPECT_EQ(hat->localScale(), Vector3(0.0f));
    her->ReturnHat();
    FrameWithPose();
    EXPECT_EQ(hat->localScale(), Vector3(0.0f)) << "the walker does not restore the scale";
    hat->SetLocalScale(Vector3(1.0f));
    FrameWithPose();
    EXPECT_EQ(hat->localScale(), Vector3(1.0f));
}

TEST_F(HeadTest, AClipThatCarriesTheHatOffTakesTheHeadAtOnceAndLeavesTheHat) {
    FrameWithPose();
    her->GoToSleep(); // detaches the hat
    FrameWithPose();
    ASSERT_EQ(her->locoState(), State::LocoCustomAnim);
    // The clip turns the head; without smoothing the head takes that pose in the same frame.
    const Quaternion nod = eng::math::AngleAxis(30.0f, Vector3(1, 0, 0));
    const Vector3 hatBefore = hat->position();
    FrameWithPose(nod);
    EXPECT_LT(AngleBetween(head->localRotation(), nod), 1e-2f);
    EXPECT_EQ(hat->position(), hatBefore);

    // A look-at target makes the head carry the hat again.
    Target(head->position() + Vector3(0, 0, 5));
    FrameWithPose(nod);
    EXPECT_NE(hat->position(), hatBefore);
}

TEST_F(HeadTest, AClipThatKeepsTheHatHandsTheHeadOverWithinItsFirstSecond) {
    FrameWithPose();
    her->RequestCustomAnim("Wave", false, false, false, nullptr, 0.0f);
    const Quaternion nod = eng::math::AngleAxis(30.0f, Vector3(1, 0, 0));
    FrameWithPose(nod); // clip time 0: the smoothed look holds the head
    EXPECT_NEAR(AngleBetween(head->localRotation(), eng::math::Identity()), 6.0f, 0.5f);
    for (int i = 0; i < 64; ++i) FrameWithPose(nod); // past one second: the clip's pose alone
    EXPECT_LT(AngleBetween(head->localRotation(), nod), 1e-2f);
}

TEST_F(HeadTest, SmoothingRestartsFromTheAnimatedPoseWhenTheCustomClipEnds) {
    FrameWithPose();
    her->GoToSleep();
    const Quaternion nod = eng::math::AngleAxis(30.0f, Vector3(1, 0, 0));
    for (int i = 0; i < 10; ++i) FrameWithPose(nod);
    ASSERT_EQ(her->locoState(), State::LocoCustomAnim);
    // The clip ends on a turned head: the look starts from there, not from the nod it wrote last.
    anim->Stop();
    const Quaternion turn = eng::math::AngleAxis(20.0f, Vector3(0, 1, 0));
    FrameWithPose(turn);
    ASSERT_EQ(her->locoState(), State::LocoIdle);
    EXPECT_LT(AngleBetween(head->localRotation(), turn), 1e-2f);
}

// ---- shadow hooks ------------------------------------------------------------------------------

class ShadowHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        floor = world.Tile("Floor", {0, 1, 0});
        // A ladder standing up along x = 2: its own up is world -x.
        ladder = world.Tile("Ladder", {2, 1, 0}, Type::Ladder, {0, 0, 90});
        her = world.Heroine({0, 1, 0});
        eng::GameObject* root = eng::GameObject::Create("ShadowRoot");
        root->transform()->SetParent(her->transform(), false);
        root->transform()->SetLocalPosition({0, 0.5f, 0});
        her->shadowRootTransform = root->transform();
        anim = her->gameObject()->AddComponent<eng::Animation>();
        her->animatedObject = her->gameObject();
        for (const char* name : {"LadderUpIn", "LadderDownIn", "LadderUpOut", "LadderDownOut"})
            anim->AddClip(WalkWorld::Clip(name, 1.0f, false));
        world.Settle();
    }
    float Intensity(State state, const char* clip, float n) {
        her->SetLocoState(state);
        anim->Stop();
        if (clip) {
            anim->Play(clip);
            anim->GetState(clip)->SetNormalizedTime(n);
        }
        return her->getShadowIntensity();
    }
    WalkWorld world;
    NavBrushComponent *floor = nullptr, *ladder = nullptr;
    CharacterLocomotion* her = nullptr;
    eng::Animation* anim = nullptr;
};

TEST_F(ShadowHookTest, TheIntensityFadesOntoLaddersAndBackWithinZeroToOne) {
    struct Case {
        State state;
        const char* clip;
        float n;
        float intensity;
    };
    const std::vector<Case> cases = {
        {State::LocoIdle, nullptr, 0, 1},
        {State::LocoWalk, nullptr, 0, 1},
        {State::LocoStartLadder, "LadderUpIn", 0.25f, 0.75f},
        {State::LocoStartLadder, nullptr, 0, 0},
        {State::LocoStartLadderDown, "LadderDownIn", 0.1f, 0.6f},
        {State::LocoStartLadderDown, "LadderDownIn", 0.5f, 0},
        {State::LocoStartLadderDown, nullptr, 0, 0},
        {State::LocoIdleLadder, nullptr, 0, 0},
        {State::LocoLadder, "LadderUpIn", 0.5f, 0},
        {State::LocoLadderDown, nullptr, 0, 0},
        {State::LocoEndLadder, "LadderUpOut", 0.5f, 0}, // 4 (n - 0.75) is negative before three quarters
        {State::LocoEndLadder, "LadderUpOut", 0.875f, 0.5f},
        {State::LocoEndLadder, nullptr, 0, 1},
        {State::LocoEndLadderDown, "LadderDownOut", 0.5f, 0.5f},
        {State::LocoEndLadderDown, nullptr, 0, 1},
    };
    her->SetLocomotionNodes(floor, Vector3(0, 0, 1));
    for (const Case& c : cases)
        EXPECT_NEAR(Intensity(c.state, c.clip, c.n), c.intensity, 1e-5f)
            << static_cast<int>(c.state) << " " << (c.clip ? c.clip : "nothing playing") << " at " << c.n;

    EXPECT_EQ(Intensity(State::LocoBlocked, nullptr, 0), 1.0f);
    her->SetLocomotionNodes(ladder, Vector3(0, 0, 1));
    EXPECT_EQ(Intensity(State::LocoBlocked, nullptr, 0), 0.0f);
}

TEST_F(ShadowHookTest, TheRootLiesBelowHerTowardTheCameraOrDropsOntoTheBrushOffALadder) {
    const Vector3 forward = world.camera->transform()->forward();
    her->SetLocomotionNodes(floor, Vector3(0, 0, 1));
    her->transform()->SetPosition({0.3f, 2.0f, 0.2f});
    her->SetLocoState(State::LocoWalk);
    // Her root half a unit up, back down half a unit, and 0.2 toward the camera.
    Vector3 got = her->getShadowRootPosition();
    EXPECT_LT(glm::length(got - (Vector3(0.3f, 2.0f, 0.2f) - 0.2f * forward)), 1e-5f);
    EXPECT_EQ(her->lastValidVerticalPos, got);

    // Off a ladder onto the floor: dropped onto the floor's plane (y = 1).
    her->SetLocoState(State::LocoEndLadderDown);
    got = her->getShadowRootPosition();
    EXPECT_LT(glm::length(got - Vector3(0.3f, 1.0f, 0.2f)), 1e-5f);
    EXPECT_EQ(her->lastValidVerticalPos, got);

    // Standing on the ladder at the top: the ladder's plane (x = 2).
    her->SetLocomotionNodes(ladder, Vector3(0, 0, 1));
    her->SetLocoState(State::LocoEndLadder);
    got = her->getShadowRootPosition();
    EXPECT_LT(glm::length(got - Vector3(2.0f, 2.5f, 0.2f)), 1e-5f);
}

TEST_F(ShadowHookTest, HerDropShadowFollowsHerRootAndFadesAsSheClimbsOff) {
    eng::GameObject* child = eng::GameObject::Create("Shadow");
    child->transform()->SetParent(her->transform(), false);
    DropShadow* shadow = child->AddComponent<DropShadow>();
    WalkWorld::Frame();
    const Vector3 forward = world.camera->transform()->forward();
    EXPECT_LT(glm::length(shadow->transform()->position() - (her->transform()->position() - 0.3f * forward)), 1e-5f);
    for (const eng::Color& c : shadow->colors()) EXPECT_NEAR(c.a, 1.0f, 1e-6f);

    // Climbing off a ladder at the top, half way through the clip: no shadow yet, and never a negative alpha.
    her->SetLocoState(State::LocoEndLadder);
    anim->Play("LadderUpOut");
    anim->GetState("LadderUpOut")->SetNormalizedTime(0.5f);
    shadow->PosParentUpdate();
    for (const eng::Color& c : shadow->colors()) EXPECT_EQ(c.a, 0.0f);
}

} // namespace
