/*
 * Checks that event names paired with clip frame numbers are posted as sounds while a clip plays,
 * and how looping, stopping, muting and suppressing change that. Watch gives one clip to both the
 * animation and the controller, whose description also carries the pairs. Frames steps the world
 * by a sixtieth of a second, the controller works through the pairs during those frames, and Posts
 * reads the play calls back from the audio record. Pair numbers count 24 frames to the second
 * while the world runs 60, so the two must not be mixed up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioEvents.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerAction.h"
#include "game/audio/AnimationAudioEventController.h"

using eng::AudioAction;
using eng::AudioCall;
using eng::AudioEvents;
using eng::GameObject;

namespace {

using Strings = std::vector<std::string>;

Strings Posts() {
    Strings out;
    for (const AudioCall& c : AudioEvents::Recorded())
        if (c.kind == AudioCall::Kind::Post && c.action == AudioAction::Play) out.push_back(c.name);
    return out;
}

// A crow with a one-second clip "Walk" and a controller watching it.
class AnimationAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        crow = GameObject::Create("Crow");
        animation = crow->AddComponent<eng::Animation>();
        animation->playAutomatically = false;
        controller = crow->AddComponent<AnimationAudioEventController>();
        controller->animatedObject = animation;
    }

    // Adds the clip with its pairs to the animation and the controller.
    eng::AnimationState* Watch(const std::string& name, eng::ClipWrapMode wrap, std::vector<EventTimePair> pairs) {
        // The same clip object goes into the controller's description and into the animation. The
        // description is pushed first, and its pairs are clip frames: 18 is due at 18 / 24 = 0.75
        // s of the one-second clip.
        auto clip = std::make_shared<eng::AnimationClip>(name);
        clip->SetLength(1.0f);
        clip->wrapMode = wrap;
        AnimationAudioDescription description;
        description.clip = eng::Asset<eng::AnimationClip>(name, clip);
        description.eventPairs = std::move(pairs);
        controller->animations.push_back(std::move(description));
        return animation->AddClip(clip);
    }

    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
    }

    GameObject* crow = nullptr;
    eng::Animation* animation = nullptr;
    AnimationAudioEventController* controller = nullptr;
};

TEST_F(AnimationAudioTest, APairAtFrame12FiresOnceTheClipHasPlayedHalfASecond) {
    eng::AnimationState* walk = Watch("Walk", eng::ClipWrapMode::ClampForever, {{"Step", 12}});
    EXPECT_FLOAT_EQ((EventTimePair{"Step", 12}.time()), 0.5f);
    animation->Play("Walk");
    float seenBefore = 0.0f;
    // The bound of 45 frames is 0.75 s, so a pair that never fires ends in a failed check and not
    // in an endless loop. seenBefore holds the clip time from before the frame that fired; its
    // being at least 0.5 shows that the controller judges a pair by the time the clip had when the
    // frame began.
    for (int i = 0; i < 45 && Posts().empty(); ++i) {
        seenBefore = walk->time();
        Frames();
    }
    ASSERT_EQ(Posts(), Strings{"Step"});
    // The frame that fired saw the clip at or past 0.5 s, the one before it had not got there.
    EXPECT_GE(seenBefore, 0.5f);
    EXPECT_LT(seenBefore - 1.0f / 60.0f, 0.5f);
    Frames(20);
    EXPECT_EQ(Posts().size(), 1u);
    EXPECT_EQ(controller->animations[0].name, "Walk");
}

TEST_F(AnimationAudioTest, AtMostOnePairFiresForAClipInAFrame) {
    eng::AnimationState* walk = Watch("Walk", eng::ClipWrapMode::ClampForever, {{"A", 0}, {"B", 1}, {"C", 2}});
    animation->Play("Walk");
    // The pairs are due at 0, about 0.042 and about 0.083 s, so the whole list is overdue at once.
    // The controller still advances by one pair a frame, which puts the posts on three consecutive
    // frames and leaves the fourth silent.
    walk->SetTime(0.5f); // past all three
    Frames(4);
    const auto& calls = AudioEvents::Recorded();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(Posts(), (Strings{"A", "B", "C"}));
    EXPECT_EQ(calls[1].frame, calls[0].frame + 1);
    EXPECT_EQ(calls[2].frame, calls[1].frame + 1);
}

TEST_F(AnimationAudioTest, EachPlayingClipFiresItsOwnPairs) {
    Watch("Walk", eng::ClipWrapMode::ClampForever, {{"Step", 0}});
    Watch("Flap", eng::ClipWrapMode::ClampForever, {{"Wing", 0}});
    animation->Play("Walk");
    Frames(2);
    EXPECT_EQ(Posts(), Strings{"Step"});
    animation->Play("Flap"); // stops Walk, its layer's other state
    Frames(2);
    EXPECT_EQ(Posts(), (Strings{"Step", "Wing"}));
}

TEST_F(AnimationAudioTest, AWrappingClipSkipsThePairsItHadNotReachedAndStartsAgainTheFrameAfter) {
    eng::AnimationState* walk = Watch("Walk", eng::ClipWrapMode::Loop, {{"Start", 0}, {"Late", 18}});
    animation->Play("Walk");
    Frames();
    EXPECT_EQ(Posts(), Strings{"Start"});
    Frames(29); // half way: "Late" (0.75 s) not reached
    // Jumping from about 0.5 s to 1.05 s passes both the due time of "Late" and the end of the
    // cycle. The controller spends that frame on going back to index 0 without posting, and
    // "Start" follows one frame later. Catching up on "Late" would break the checks below.
    walk->SetTime(1.05f); // a long frame carries the clip into its next cycle
    Frames();
    EXPECT_EQ(Posts(), Strings{"Start"});
    EXPECT_EQ(controller->animations[0].eventIdx, 0);
    Frames();
    EXPECT_EQ(Posts(), (Strings{"Start", "Start"}));
}

TEST_F(AnimationAudioTest, ALoopingClipFiresEveryPairOnceACycle) {
    Watch("Walk", eng::ClipWrapMode::Loop, {{"Left", 3}, {"Right", 15}});
    animation->Play("Walk");
    // 170 frames are about 2.83 s. The third "Right" is due at 2.625 s and a fourth "Left" not
    // before 3.125 s, so exactly six posts are expected.
    Frames(170); // into the third cycle, past its second pair
    EXPECT_EQ(Posts(), (Strings{"Left", "Right", "Left", "Right", "Left", "Right"}));
}

TEST_F(AnimationAudioTest, AClipPlayedAgainFiresItsFirstPairOnce) {
    Watch("Caw", eng::ClipWrapMode::Once, {{"Caw", 0}});
    animation->Play("Caw");
    // 80 frames are 1.33 s, beyond the one-second clip. The index is back at 0 once the clip has
    // stopped, which lets the second Play fire the pair again.
    Frames(80); // plays out and stops
    EXPECT_FALSE(animation->IsPlaying("Caw"));
    EXPECT_EQ(controller->animations[0].eventIdx, 0);
    EXPECT_EQ(Posts(), Strings{"Caw"});
    animation->Play("Caw");
    Frames(5);
    EXPECT_EQ(Posts(), (Strings{"Caw", "Caw"}));
}

TEST_F(AnimationAudioTest, NothingIsWatchedWhileTheAnimatedObjectIsInactive) {
    GameObject* body = GameObject::Create("Body");
    auto* bodyAnimation = body->AddComponent<eng::Animation>();
    bodyAnimation->playAutomatically = false;
    // Points the controller at an animation on another object, so that body can be inactive while
    // the crow and its controller stay active. Watch does not fit here, because it adds the clip
    // to the crow's animation.
    controller->animatedObject = bodyAnimation;
    auto clip = std::make_shared<eng::AnimationClip>("Walk");
    clip->SetLength(1.0f);
    AnimationAudioDescription description;
    description.clip = eng::Asset<eng::AnimationClip>("Walk", clip);
    description.eventPairs = {{"Step", 0}};
    controller->animations = {description};
    bodyAnimation->AddClip(clip);
    bodyAnimation->Play("Walk");
    body->SetActive(false);
    Frames(3);
    EXPECT_TRUE(Posts().empty());
    body->SetActive(true);
    bodyAnimation->Play("Walk");
    Frames(2);
    EXPECT_EQ(Posts(), Strings{"Step"});
}

TEST_F(AnimationAudioTest, SuppressedAndMutedEventsAreNotPosted) {
    // The methods are looked up by registered name, and the assertion below ends the test if one
    // is missing, before anything is called through a null pointer.
    const eng::TypeInfo* type = eng::TypeRegistry::Of<AnimationAudioEventController>();
    ASSERT_NE(type, nullptr);
    const eng::MessageInfo* suppress = type->FindMessage("SuppressAudioEvent");
    const eng::MessageInfo* unsuppress = type->FindMessage("UnSuppressAudioEvent");
    const eng::MessageInfo* play = type->FindMessage("PlayAudioEvent");
    const eng::TargetInfo* mute = type->FindTarget("MuteAudio");
    const eng::TargetInfo* unmute = type->FindTarget("UnmuteAudio");
    ASSERT_TRUE(suppress && unsuppress && play && mute && unmute);

    // Suppressions made before the controller starts hold.
    suppress->invoke(controller, "Crow/Footstep/Default");
    // Suppressing twice keeps one entry, so suppressions are not counted. One lifting is enough to
    // empty the list, and the second finds nothing to remove.
    suppress->invoke(controller, "Crow/Footstep/Default");
    EXPECT_EQ(controller->suppressedEvents(), Strings{"Crow/Footstep/Default"});
    Frames();
    play->invoke(controller, "Crow/Footstep/Default");
    play->invoke(controller, "Crow/Caw");
    EXPECT_EQ(Posts(), Strings{"Crow/Caw"});

    unsuppress->invoke(controller, "Crow/Footstep/Default");
    unsuppress->invoke(controller, "Crow/Footstep/Default");
    EXPECT_TRUE(controller->suppressedEvents().empty());
    play->invoke(controller, "Crow/Footstep/Default");
    EXPECT_EQ(Posts(), (Strings{"Crow/Caw", "Crow/Footstep/Default"}));

    AudioEvents::ClearRecord();
    mute->invoke(controller);
    controller->PlayAudioEvent("Crow/Caw");
    unmute->invoke(controller);
    {
        // Fast forwarding lasts as long as this object lives, so the inner braces matter: the post
        // made after them has to sound again.
        TriggerAction::FastForwardScope fastForward;
        controller->PlayAudioEvent("Crow/Caw");
    }
    EXPECT_TRUE(Posts().empty());
    controller->PlayAudioEvent("Crow/Caw");
    EXPECT_EQ(Posts(), Strings{"Crow/Caw"});
}

TEST_F(AnimationAudioTest, EventsBelongToTheInstanceOwnerOrElseToTheControllersObject) {
    Frames();
    controller->PlayAudioEvent("Crow/Caw");
    GameObject* owner = GameObject::Create("Owner");
    controller->audioInstanceOwner = owner;
    controller->PlayAudioEvent("Crow/Caw");
    const auto& calls = AudioEvents::Recorded();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].objectId, crow->GetInstanceID());
    EXPECT_EQ(calls[1].objectId, owner->GetInstanceID());
    AudioEvents::SetAudioManagerPresent(false);
    controller->PlayAudioEvent("Crow/Caw");
    EXPECT_EQ(AudioEvents::Recorded().size(), 2u);
}

TEST_F(AnimationAudioTest, ADescriptionWithoutAClipIsReportedAndFiresNothing) {
    AnimationAudioDescription description;
    // A pair due at time 0 would fire at once if the missing clip did not prevent it, which gives
    // the empty list of posts its meaning.
    description.eventPairs = {{"Step", 0}};
    controller->animations = {description};
    eng::LogCapture log;
    Frames(3);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "has no clip"));
    EXPECT_TRUE(Posts().empty());
}

TEST(AnimationAudioDescriptionTest, TheCurrentPairIsNoneOutsideTheList) {
    AnimationAudioDescription d;
    d.eventPairs = {{"A", 0}, {"B", 6}};
    for (int idx : {-1, 2, 5}) {
        d.eventIdx = idx;
        EXPECT_EQ(d.currentPair(), nullptr) << idx;
    }
    d.eventIdx = 1;
    ASSERT_NE(d.currentPair(), nullptr);
    EXPECT_EQ(d.currentPair()->eventName, "B");
}

} // namespace
