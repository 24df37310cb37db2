/*
 * Checks the Animation component from the outside: tests give it small clips, play, fade or layer
 * them, advance the world by frames or call Sample, and read back the local x of a transform.
 * Frames move the clip times and fades and then write the pose, while Sample writes the pose for
 * the current times and weights without moving them. Clips that hold a constant value make blends
 * easy to work out by hand. Loops over cases reset the runtime first, so that each case starts
 * from a new world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "engine/time/Time.h"

using namespace eng;
using animtest::HoldX;
using animtest::MakeClip;
using animtest::Receiver;
using animtest::SlideX;

// Receiver is defined in a shared header, but its registration belongs in a single source file.
// The other animation tests rely on this one for the name.
ENG_REGISTER_TYPE_AS(Receiver, "AnimTestReceiver");

namespace {

// An object with an Animation that plays nothing by itself.
Animation* MakeAnimated(const std::string& name = "Animated") {
    auto* a = GameObject::Create(name)->AddComponent<Animation>();
    // Tests choose the moment of the first Play, so nothing may start when the component is
    // enabled.
    a->playAutomatically = false;
    return a;
}

float X(const Animation* a) { return a->transform()->localPosition().x; }
float X(const Transform* t) { return t->localPosition().x; }

// Returns the new transform, so calls can be nested to build a chain such as Spine/Chest.
Transform* Child(Transform* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go->transform();
}

void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
}

const char* WrapName(ClipWrapMode m) {
    switch (m) {
    case ClipWrapMode::Default: return "Default";
    case ClipWrapMode::Once: return "Once";
    case ClipWrapMode::Loop: return "Loop";
    case ClipWrapMode::PingPong: return "PingPong";
    case ClipWrapMode::ClampForever: return "ClampForever";
    }
    // Reached just for a value outside the enum, and keeps the function from ending without a
    // result.
    return "?";
}

} // namespace

// ---- wrap modes --------------------------------------------------------------

TEST(AnimationWrap, FrameStepsInsideAtAndPastTheEnd) {
    // x slides 0 -> 10 over one second; frames of 0.25 s land exactly on the times.
    struct Case {
        ClipWrapMode mode;
        int frames;
        float x;
        bool playing;
    };
    // Four frames make exactly one second. Loop is then back at 0, while PingPong is at its peak:
    // after five frames its time 1.25 folds back to 0.75, so x is 7.5, and after eight it is at 0
    // again. Default behaves as Once here because the component's own wrap mode is left alone.
    const Case cases[] = {
        // Once stops at its end and leaves the end pose in place.
        {ClipWrapMode::Once, 2, 5, true},           {ClipWrapMode::Once, 4, 10, false},
        {ClipWrapMode::Once, 6, 10, false},         {ClipWrapMode::Default, 4, 10, false},
        {ClipWrapMode::ClampForever, 2, 5, true},   {ClipWrapMode::ClampForever, 4, 10, true},
        {ClipWrapMode::ClampForever, 6, 10, true},  {ClipWrapMode::Loop, 3, 7.5f, true},
        {ClipWrapMode::Loop, 4, 0, true},           {ClipWrapMode::Loop, 5, 2.5f, true},
        {ClipWrapMode::PingPong, 4, 10, true},      {ClipWrapMode::PingPong, 5, 7.5f, true},
        {ClipWrapMode::PingPong, 8, 0, true},       {ClipWrapMode::PingPong, 9, 2.5f, true},
    };
    for (const Case& c : cases) {
        // Gives each case a new world, so objects and time from the case before cannot affect it.
        ResetRuntime();
        Animation* a = MakeAnimated();
        a->AddClip(SlideX("Slide", 0, 10, 1, c.mode));
        ASSERT_TRUE(a->Play("Slide"));
        Frames(c.frames, 0.25f);
        EXPECT_NEAR(X(a), c.x, 1e-4) << WrapName(c.mode) << " after " << c.frames << " frames";
        EXPECT_EQ(a->IsPlaying("Slide"), c.playing) << WrapName(c.mode) << " after " << c.frames << " frames";
        EXPECT_EQ(a->isPlaying(), c.playing);
    }
}

TEST(AnimationWrap, SampleAtATimeHonoursTheWrapModeWithoutStopping) {
    struct Case {
        ClipWrapMode mode;
        float time;
        float x;
    };
    // Once at 1.5 holds the end value. Loop at 3.25 is 0.25 into its fourth pass, giving 2.5, and
    // PingPong at 1.5 is halfway back, giving 5.
    const Case cases[] = {
        {ClipWrapMode::Once, 0.5f, 5},  {ClipWrapMode::Once, 1.0f, 10},  {ClipWrapMode::Once, 1.5f, 10},
        {ClipWrapMode::Loop, 1.0f, 0},  {ClipWrapMode::Loop, 1.5f, 5},   {ClipWrapMode::Loop, 3.25f, 2.5f},
        {ClipWrapMode::PingPong, 1.0f, 10}, {ClipWrapMode::PingPong, 1.5f, 5},
        {ClipWrapMode::ClampForever, 2.0f, 10},
    };
    for (const Case& c : cases) {
        ResetRuntime();
        Animation* a = MakeAnimated();
        a->AddClip(SlideX("Slide", 0, 10, 1, c.mode));
        a->Play("Slide");
        a->GetState("Slide")->SetTime(c.time);
        a->Sample();
        EXPECT_NEAR(X(a), c.x, 1e-4) << WrapName(c.mode) << " at " << c.time;
        // Sample leaves even a Once state beyond its end playing, since ending a state is left to
        // the frame step.
        EXPECT_TRUE(a->IsPlaying("Slide"));
    }
}

TEST(AnimationWrap, DefaultDefersToTheComponentAndAStateCanBeMadeToLoop) {
    Animation* a = MakeAnimated();
    // The clip is made with Default, so the component's mode decides. Five frames reach 1.25,
    // which loops to 0.25 and gives 2.5.
    a->wrapMode = ClipWrapMode::Loop;
    a->AddClip(SlideX("Slide", 0, 10));
    a->Play("Slide");
    Frames(5, 0.25f);
    EXPECT_TRUE(a->IsPlaying("Slide"));
    EXPECT_NEAR(X(a), 2.5f, 1e-4);

    Animation* b = MakeAnimated("B");
    // A mode set on the state wins over the Once stored in the clip.
    b->AddClip(SlideX("Slide", 0, 10, 1, ClipWrapMode::Once))->SetWrapMode(ClipWrapMode::Loop);
    b->Play("Slide");
    Frames(5, 0.25f);
    EXPECT_TRUE(b->IsPlaying("Slide"));
}

TEST(AnimationTime, SpeedScalesTimeAndNormalisedTimeReadsAndWrites) {
    Time::SetMaximumDeltaTime(10); // frames longer than the default cap
    Animation* a = MakeAnimated();
    AnimationState* s = a->AddClip(SlideX("Slide", 0, 10, 2, ClipWrapMode::ClampForever));
    a->Play("Slide");
    s->SetSpeed(2);
    Frames(2, 0.25f);
    // Two frames of 0.25 at speed 2 move the time by 1, which is half of the two-second clip and
    // so x is 5.
    EXPECT_FLOAT_EQ(s->time(), 1.0f);
    EXPECT_FLOAT_EQ(s->normalizedTime(), 0.5f);
    EXPECT_NEAR(X(a), 5, 1e-4);
    s->SetNormalizedTime(0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    Time::SetTimeScale(0.5f); // clips run on scaled time
    // Time scale and state speed multiply: 0.5 * 0.5 * 2 = 0.5, added to the 0.5 set above.
    World::Get().RunFrame(0.5f);
    EXPECT_FLOAT_EQ(s->time(), 1.0f);
}

// ---- playing -----------------------------------------------------------------

TEST(AnimationPlay, StopSameLayerAndStopAll) {
    Animation* a = MakeAnimated();
    a->AddClip(HoldX("A", 1));
    a->AddClip(HoldX("B", 2));
    a->AddClip(HoldX("C", 3))->SetLayer(1);
    a->Play("A");
    a->Play("C");
    EXPECT_TRUE(a->IsPlaying("A"));
    EXPECT_TRUE(a->IsPlaying("C")); // another layer is left alone
    a->Play("B");
    EXPECT_FALSE(a->IsPlaying("A"));
    EXPECT_TRUE(a->IsPlaying("B"));
    EXPECT_TRUE(a->IsPlaying("C"));
    // StopAll reaches across layers, so C on layer 1 stops as well as B.
    a->Play("A", PlayMode::StopAll);
    EXPECT_TRUE(a->IsPlaying("A"));
    EXPECT_FALSE(a->IsPlaying("B"));
    EXPECT_FALSE(a->IsPlaying("C"));
}

TEST(AnimationPlay, PlayDoesNotRewindAPlayingStateAndStopDoes) {
    Animation* a = MakeAnimated();
    AnimationState* s = a->AddClip(SlideX("Slide", 0, 10, 1, ClipWrapMode::ClampForever));
    a->Play("Slide");
    Frames(2, 0.25f);
    a->Play("Slide");
    // A second Play would otherwise send the clip back to its start whenever a caller repeats the
    // request.
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    a->Stop("Slide");
    EXPECT_FALSE(a->isPlaying());
    // Stop rewinds the state, so a later Play begins at 0.
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_NEAR(X(a), 5, 1e-4); // stopping leaves the pose
    World::Get().RunFrame(0.25f);
    EXPECT_NEAR(X(a), 5, 1e-4); // and nothing drives it any more
}

TEST(AnimationPlay, UnknownNamesWarnAndPlayNothing) {
    Animation* a = MakeAnimated();
    a->AddClip(HoldX("A", 1));
    LogCapture log;
    EXPECT_FALSE(a->Play("Missing"));
    EXPECT_FALSE(a->CrossFade("Missing", 0.5f));
    EXPECT_FALSE(a->Play()); // no default clip
    // One warning for each of the three failed calls.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->GetState("Missing"), nullptr);
}

TEST(AnimationPlay, DefaultClipPlaysOnEnableAndStatesEnumerate) {
    GameObject* go = GameObject::Create("Auto");
    // Inactive while it is being set up, so the component is enabled with its clips in place and
    // can start the default one.
    go->SetActive(false);
    auto* a = go->AddComponent<Animation>();
    auto walk = SlideX("Walk", 0, 10, 1, ClipWrapMode::Loop);
    a->clips = {Asset<AnimationClip>("Walk", walk), Asset<AnimationClip>("Idle", HoldX("Idle", 1))};
    a->clip = Asset<AnimationClip>("Walk", walk);
    go->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Walk"));
    EXPECT_EQ(a->GetClipCount(), 2); // the default is one of the list, not a third state
    std::vector<std::string> names;
    for (AnimationState& s : *a) names.push_back(s.name());
    EXPECT_EQ(names, (std::vector<std::string>{"Walk", "Idle"}));
    // States handed out by the iterator are the live ones. Enabling one is enough for it to count
    // as playing, without a call to Play.
    for (AnimationState& s : *a) s.SetEnabled(true);
    EXPECT_TRUE(a->IsPlaying("Idle"));
}

TEST(AnimationPlay, AddClipUnderAnotherNameAndReplacingAName) {
    Animation* a = MakeAnimated();
    auto clip = SlideX("Slide", 0, 10);
    a->AddClip(clip, "Open");
    // One clip under two names makes two states, each with its own speed and time.
    a->AddClip(clip, "Close")->SetSpeed(-1);
    EXPECT_EQ(a->GetClipCount(), 2);
    EXPECT_EQ((*a)["Open"]->clip(), clip.get());
    a->Play("Open");
    // Reusing a name swaps the clip behind it: the count stays at 2 and the playing state is not
    // carried over.
    a->AddClip(HoldX("Other", 3), "Open");
    EXPECT_EQ(a->GetClipCount(), 2);
    EXPECT_FALSE(a->IsPlaying("Open")); // the new clip starts over
    a->RemoveClip("Close");
    EXPECT_EQ(a->GetClipCount(), 1);
}

TEST(AnimationSample, AppliesThePoseAtOnceWithoutAdvancing) {
    Animation* a = MakeAnimated();
    auto clip = SlideX("Slide", 0, 10);
    clip->AddEvent({0.25f, "OnStep", ""});
    auto* r = a->gameObject()->AddComponent<Receiver>();
    a->AddClip(clip);
    a->Play("Slide");
    EXPECT_FLOAT_EQ(X(a), 0);
    a->GetState("Slide")->SetNormalizedTime(0.5f);
    a->Sample();
    EXPECT_NEAR(X(a), 5, 1e-4);
    // Still the time set above, so Sample has applied the pose without moving the clip.
    EXPECT_FLOAT_EQ(a->GetState("Slide")->time(), 0.5f);
    EXPECT_TRUE(r->calls.empty()); // events belong to the frame step
}

TEST(AnimationSample, RunsAfterUpdatesAndBeforeLateUpdates) {
    // Records the bone's position at two points of each frame, to pin down where between them the
    // animation writes it.
    struct Probe : Behaviour {
        Transform* bone = nullptr;
        std::vector<float> seenInUpdate, seenInLate;
        void Update() override { seenInUpdate.push_back(X(bone)); }
        void LateUpdate() override {
            seenInLate.push_back(X(bone));
            bone->SetLocalPosition({100, 0, 0}); // a late override of the animated bone
        }
    };
    Animation* a = MakeAnimated();
    Transform* bone = Child(a->transform(), "Bone");
    auto* probe = a->gameObject()->AddComponent<Probe>();
    probe->bone = bone;
    a->AddClip(SlideX("Slide", 0, 10, 1, ClipWrapMode::Loop, "Bone"));
    a->Play("Slide");
    Frames(2, 0.25f);
    // Update runs before the animation: it sees 0 at first, then the 100 left by the previous
    // LateUpdate. LateUpdate sees 2.5 and 5, so the animation has overwritten the 100 by then, and
    // an override made there lasts until the next animation step.
    EXPECT_EQ(probe->seenInUpdate, (std::vector<float>{0, 100}));
    EXPECT_EQ(probe->seenInLate, (std::vector<float>{2.5f, 5}));
    EXPECT_FLOAT_EQ(X(bone), 100);
}

TEST(AnimationSample, NothingAdvancesWhileTheComponentIsDisabled) {
    Animation* a = MakeAnimated();
    AnimationState* s = a->AddClip(SlideX("Slide", 0, 10, 1, ClipWrapMode::Loop));
    a->Play("Slide");
    // This disables the component, not the state. The state keeps its time, and the half second
    // spent disabled is not made up later.
    a->SetEnabled(false);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0);
    a->SetEnabled(true);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
}

// ---- cross-fades and blending ---------------------------------------------------

TEST(AnimationCrossFade, WeightsMoveLinearlyAndTheOldStateStops) {
    Time::SetMaximumDeltaTime(10); // frames longer than the default cap
    Animation* a = MakeAnimated();
    AnimationState* from = a->AddClip(HoldX("A", 0));
    AnimationState* to = a->AddClip(HoldX("B", 10));
    // Looping keeps the one-second clips from ending by themselves, so a stop seen below comes
    // from the fade.
    from->SetWrapMode(ClipWrapMode::Loop);
    to->SetWrapMode(ClipWrapMode::Loop);
    a->Play("A");
    World::Get().RunFrame(0.25f);
    ASSERT_TRUE(a->CrossFade("B", 1.0f));
    // Start: nothing has moved yet.
    EXPECT_FLOAT_EQ(from->weight(), 1);
    EXPECT_FLOAT_EQ(to->weight(), 0);
    a->Sample();
    EXPECT_NEAR(X(a), 0, 1e-4);
    // Middle.
    World::Get().RunFrame(0.5f);
    EXPECT_FLOAT_EQ(from->weight(), 0.5f);
    EXPECT_FLOAT_EQ(to->weight(), 0.5f);
    // Equal weights of 0.5 on 0 and 10 give 5.
    EXPECT_NEAR(X(a), 5, 1e-4);
    EXPECT_TRUE(a->IsPlaying("A"));
    // End.
    World::Get().RunFrame(0.5f);
    EXPECT_FLOAT_EQ(to->weight(), 1);
    EXPECT_FALSE(a->IsPlaying("A"));
    // The faded-out state is stopped and rewound, not just left at weight 0.
    EXPECT_FLOAT_EQ(from->time(), 0);
    EXPECT_TRUE(a->IsPlaying("B"));
    EXPECT_NEAR(X(a), 10, 1e-4);
}

TEST(AnimationCrossFade, OnlyItsLayerUnlessStopAll) {
    for (PlayMode mode : {PlayMode::StopSameLayer, PlayMode::StopAll}) {
        ResetRuntime();
        Animation* a = MakeAnimated();
        for (const char* n : {"A", "B", "Upper"}) a->AddClip(HoldX(n, 1))->SetWrapMode(ClipWrapMode::Loop);
        // Set before anything plays, so that playing Upper does not stop A.
        a->GetState("Upper")->SetLayer(1);
        a->Play("A");
        a->Play("Upper");
        a->CrossFade("B", 0.5f, mode);
        // Half a second in total, exactly the length of the fade, so outgoing states have stopped
        // by now.
        Frames(2, 0.25f);
        EXPECT_FALSE(a->IsPlaying("A"));
        EXPECT_EQ(a->IsPlaying("Upper"), mode == PlayMode::StopSameLayer);
    }
}

TEST(AnimationCrossFade, BlendMovesOneWeightAndLeavesTheOthers) {
    Animation* a = MakeAnimated();
    a->AddClip(HoldX("A", 0))->SetWrapMode(ClipWrapMode::Loop);
    AnimationState* b = a->AddClip(HoldX("B", 10));
    b->SetWrapMode(ClipWrapMode::Loop);
    b->SetLayer(1);
    a->Play("A");
    // Moves B's weight towards 0.5 at a pace set by the one-second length: 0.25 after half a
    // second. The further second would overshoot, but the weight stops at its target.
    ASSERT_TRUE(a->Blend("B", 0.5f, 1.0f));
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(b->weight(), 0.25f);
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(b->weight(), 0.5f);
    EXPECT_TRUE(a->IsPlaying("A"));
    EXPECT_FLOAT_EQ(a->GetState("A")->weight(), 1);
    EXPECT_NEAR(X(a), 5, 1e-4); // half the upper layer over the lower one
}

TEST(AnimationCrossFade, FromNothingTheRestBlendsWithTheOwnValue) {
    Time::SetMaximumDeltaTime(10); // frames longer than the default cap
    Animation* a = MakeAnimated();
    a->transform()->SetLocalPosition({4, 0, 0});
    a->AddClip(HoldX("B", 10))->SetWrapMode(ClipWrapMode::Loop);
    a->CrossFade("B", 1.0f);
    World::Get().RunFrame(0.5f);
    // A total weight below 1 is filled up with the transform's own value: 0.5 * 4 + 0.5 * 10 = 7.
    // At full weight the own value no longer counts.
    EXPECT_NEAR(X(a), 7, 1e-4);
    World::Get().RunFrame(0.5f);
    EXPECT_NEAR(X(a), 10, 1e-4);
}

TEST(AnimationBlend, RotationsBlendTheShortWay) {
    Animation* a = MakeAnimated();
    auto left = MakeClip("Left", ClipWrapMode::Loop), right = MakeClip("Right", ClipWrapMode::Loop);
    // 350 and 10 degrees lie 20 apart across zero. Averaging the numbers would give 180, facing
    // backwards, whereas the short way meets at 0, the identity rotation.
    left->SetCurve("", "localEulerAngles.y", AnimationCurve::Constant(0, 1, 350));
    right->SetCurve("", "localEulerAngles.y", AnimationCurve::Constant(0, 1, 10));
    a->AddClip(left)->SetEnabled(true);
    a->AddClip(right)->SetEnabled(true);
    a->Sample(); // two weights of 1 on one layer share it
    EXPECT_LT(math::Angle(a->transform()->localRotation(), math::Identity()), 0.01f);
}

TEST(AnimationBlend, AdditiveStatesAddTheirChange) {
    Animation* a = MakeAnimated();
    a->AddClip(HoldX("Base", 1));
    AnimationState* add = a->AddClip(SlideX("Nudge", 5, 7), "Nudge");
    add->SetBlendMode(AnimationBlendMode::Additive);
    // On its own layer, so playing Nudge does not stop Base.
    add->SetLayer(1);
    a->Play("Base");
    a->Play("Nudge");
    add->SetTime(0.5f);
    a->Sample();
    // At half time the slide is at 6, which is 1 more than its start of 5. An additive state
    // contributes that difference and not the 6 itself.
    EXPECT_NEAR(X(a), 2, 1e-4); // 1 from the base, +1 from the nudge's change since its start
}

// ---- layers and bone subsets ---------------------------------------------------

TEST(AnimationLayers, AnUpperLayerWithAMixingTransformMovesOnlyItsBones) {
    struct Case {
        bool recursive;
        float upperWeight;
        float chest, head, leg;
    };
    // The lower clip holds 1 and the upper one 5. At weight 0.5 a covered bone gets 0.5 * 1 + 0.5
    // * 5 = 3, and without recursion the head below the chest keeps 1. The leg is outside the
    // subset in each case.
    const Case cases[] = {
        {true, 1, 5, 5, 1},
        {false, 1, 5, 1, 1},
        {true, 0.5f, 3, 3, 1},
    };
    for (const Case& c : cases) {
        ResetRuntime();
        Animation* a = MakeAnimated("Body");
        Transform* chest = Child(Child(a->transform(), "Spine"), "Chest");
        Transform* head = Child(chest, "Head");
        Transform* leg = Child(a->transform(), "Leg");
        auto walk = MakeClip("Walk"), wave = MakeClip("Wave");
        // Both clips drive the same three bones, so a difference between them can come just from
        // the mixing transform.
        for (const char* path : {"Spine/Chest", "Spine/Chest/Head", "Leg"}) {
            walk->SetCurve(path, "localPosition.x", AnimationCurve::Constant(0, 1, 1));
            wave->SetCurve(path, "localPosition.x", AnimationCurve::Constant(0, 1, 5));
        }
        a->AddClip(walk);
        AnimationState* upper = a->AddClip(wave);
        upper->SetLayer(1);
        upper->AddMixingTransform(chest, c.recursive);
        a->Play("Walk");
        a->Play("Wave");
        upper->SetWeight(c.upperWeight);
        a->Sample();
        EXPECT_NEAR(X(chest), c.chest, 1e-4) << c.recursive << " " << c.upperWeight;
        EXPECT_NEAR(X(head), c.head, 1e-4) << c.recursive << " " << c.upperWeight;
        EXPECT_NEAR(X(leg), c.leg, 1e-4) << c.recursive << " " << c.upperWeight;
    }
}

// ---- properties --------------------------------------------------------------

TEST(AnimationProperties, ChildPathsAndComponentFields) {
    Animation* a = MakeAnimated("Handle");
    Transform* arm = Child(a->transform(), "Arm");
    Transform* hand = Child(arm, "Hand");
    auto* receiver = hand->gameObject()->AddComponent<Receiver>();
    // Gives the arm a tilt on an axis that the clip does not drive, to show that it survives.
    arm->SetLocalEulerAngles({30, 0, 0});
    auto clip = MakeClip("Turn");
    clip->SetCurve("Arm/Hand", "AnimTestReceiver", "blend", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("Arm", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90));
    clip->SetCurve("Arm/Hand", "localScale.y", AnimationCurve::Linear(0, 1, 1, 3));
    // No child has this path. The curve is passed over and the others on the clip still apply.
    clip->SetCurve("Arm/Missing", "localPosition.x", AnimationCurve::Linear(0, 1, 1, 3));
    a->AddClip(clip);
    a->Play("Turn");
    a->GetState("Turn")->SetTime(0.5f);
    a->Sample();
    EXPECT_NEAR(receiver->blend, 0.5f, 1e-5);
    // z from the clip, x kept from the arm's own pose.
    EXPECT_LT(math::Angle(arm->localRotation(), math::Euler(30, 0, 45)), 0.01f);
    // Halfway from 1 to 3.
    EXPECT_NEAR(hand->localScale().y, 2, 1e-5);
    EXPECT_EQ(a->transform()->localPosition(), Vector3(0.0f)); // the object itself is not driven
}

TEST(AnimationProperties, TheActiveFlagIsAStepAboveOneHalf) {
    struct Counter : Behaviour {
        // Counts real switches: an animation that set the flag again in each frame without a
        // change must not raise it.
        int enables = 0;
        void OnEnable() override { ++enables; }
    };
    Animation* a = MakeAnimated();
    Transform* glow = Child(a->transform(), "Glow");
    auto* counter = glow->gameObject()->AddComponent<Counter>();
    auto clip = MakeClip("Blink", ClipWrapMode::Loop);
    // The values 0.6 and 0.4 sit just on either side of one half, so the test fails if any
    // non-zero value counts as on.
    clip->SetCurve("Glow", "m_IsActive",
                   AnimationCurve({Keyframe{0, 0}, Keyframe{0.5f, 0.6f}, Keyframe{0.75f, 0.4f}, Keyframe{1, 0}}));
    a->AddClip(clip);
    a->Play("Blink");
    std::vector<bool> seen;
    // Six frames cover one and a half passes, enough to see the object switched on again after the
    // loop.
    for (int i = 0; i < 6; ++i) {
        World::Get().RunFrame(0.25f);
        seen.push_back(glow->gameObject()->activeSelf());
    }
    // times 0.25, 0.5, 0.75, 1.0 (looped to 0), 1.25, 1.5: held values 0, 0.6, 0.4, 0, 0, 0.6
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false, false, true}));
    EXPECT_EQ(counter->enables, 3); // when added, then at each switch on
}
