/*
 * Checks which animation events fire, how often and in what order, as frames move a clip's time
 * forwards, backwards, round a loop or past its end. MakeRig starts a clip whose events carry
 * their own time as text, the Receiver records these, and each test compares the record with the
 * passes it expects. The last tests cover several receivers, an unknown message and a handler that
 * destroys its own object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace eng;
using animtest::MakeClip;
using animtest::Receiver;
using animtest::SlideX;

namespace {

// Plain pointers to two components of one game object. They own nothing and are valid while that
// object lives.
struct Rig {
    Animation* anim;
    Receiver* receiver;
};

// An animated object with a receiver, and a one-second clip "Clip" with
// OnStep events at the given times (each event's argument is its time).
Rig MakeRig(ClipWrapMode mode, std::initializer_list<float> times) {
    GameObject* go = GameObject::Create("Rig");
    Rig rig{go->AddComponent<Animation>(), go->AddComponent<Receiver>()};
    // Switched off so that playback starts with the Play call below, after the events have been
    // added.
    rig.anim->playAutomatically = false;
    auto clip = SlideX("Clip", 0, 1, 1, mode);
    for (float t : times) {
        std::string arg = std::to_string(t);
        // to_string writes six decimals. 0.5 goes from "0.500000" to "0.5", while 1 goes to "1."
        // and then loses the dot. The point stops the trimming, so 0 still ends as "0".
        arg.erase(arg.find_last_not_of('0') + 1);
        if (arg.back() == '.') arg.pop_back();
        clip->AddEvent({t, "OnStep", arg});
    }
    rig.anim->AddClip(clip);
    rig.anim->Play("Clip");
    return rig;
}

using Calls = std::vector<std::string>;

// Destroys its own object from inside an event, while the animation is still in the middle of a
// frame step.
struct Destroyer : Behaviour {
    void Boom(const std::string&) { DestroyImmediate(gameObject()); }
    static void Reflect(TypeBuilder<Destroyer>& t) { t.Base<Behaviour>().Message("Boom", &Destroyer::Boom); }
};

} // namespace

ENG_REGISTER_TYPE_AS(Destroyer, "AnimTestDestroyer");

TEST(AnimationEvents, ABigStepPastTheEndFiresOnce) {
    // Raises the cap on frame length, so the two-second frame below reaches the clip in full.
    Time::SetMaximumDeltaTime(10);
    Rig r = MakeRig(ClipWrapMode::Once, {0.5f});
    World::Get().RunFrame(0.1f);
    EXPECT_TRUE(r.receiver->calls.empty());
    // Takes the time from 0.1 to 2.1, beyond the end at 1. The event on the way must fire, and the
    // stop must not repeat it.
    World::Get().RunFrame(2.0f);
    EXPECT_EQ(r.receiver->calls, Calls{"0.5"});
    EXPECT_FALSE(r.anim->isPlaying());
    World::Get().RunFrames(3, 1.0f);
    EXPECT_EQ(r.receiver->calls.size(), 1u);
}

TEST(AnimationEvents, LoopsFireOncePerPassIncludingThoseAStepJumpsOver) {
    Time::SetMaximumDeltaTime(10);
    Rig r = MakeRig(ClipWrapMode::Loop, {0.0f, 0.25f});
    World::Get().RunFrames(4, 0.5f); // time 2.0: passes at 0, 0.25, 1, 1.25 (2.0 is the next frame's)
    EXPECT_EQ(r.receiver->calls, (Calls{"0", "0.25", "0", "0.25"}));
    r.receiver->calls.clear();
    World::Get().RunFrame(3.0f); // [2, 5): three whole loops, in order
    EXPECT_EQ(r.receiver->calls, (Calls{"0", "0.25", "0", "0.25", "0", "0.25"}));
}

TEST(AnimationEvents, AHeldEndFiresOnlyOnce) {
    Rig r = MakeRig(ClipWrapMode::ClampForever, {1.0f});
    World::Get().RunFrames(4, 0.25f); // lands exactly on the end
    EXPECT_EQ(r.receiver->calls, Calls{"1"});
    World::Get().RunFrames(4, 0.25f);
    EXPECT_EQ(r.receiver->calls.size(), 1u);
    EXPECT_TRUE(r.anim->isPlaying());
    // Played again from the start, it is a new pass.
    r.anim->Rewind("Clip");
    World::Get().RunFrames(4, 0.25f);
    EXPECT_EQ(r.receiver->calls.size(), 2u);
}

TEST(AnimationEvents, PingPongPassesEachTimeBothWays) {
    Time::SetMaximumDeltaTime(10);
    Rig r = MakeRig(ClipWrapMode::PingPong, {0.75f, 1.0f});
    World::Get().RunFrames(4, 0.5f); // forward to 1, back to 0
    // The end is the turning point of the pass and fires once, not once for each direction.
    EXPECT_EQ(r.receiver->calls, (Calls{"0.75", "1", "0.75"}));
}

TEST(AnimationEvents, BackwardsPlayFiresOnTheWayDown) {
    Time::SetMaximumDeltaTime(10);
    Rig r = MakeRig(ClipWrapMode::Once, {0.25f, 0.75f});
    AnimationState* s = r.anim->GetState("Clip");
    s->SetSpeed(-1);
    // Playing backwards has to begin at the end. The frames then cover 1 to 0.5 and 0.5 to 0, and
    // reaching 0 ends a Once clip.
    s->SetTime(1);
    World::Get().RunFrames(2, 0.5f);
    EXPECT_EQ(r.receiver->calls, (Calls{"0.75", "0.25"}));
    EXPECT_FALSE(r.anim->isPlaying());
}

TEST(AnimationEvents, SettingTheTimeSkipsWhatLiesBetween) {
    Time::SetMaximumDeltaTime(10);
    Rig r = MakeRig(ClipWrapMode::Once, {0.25f, 0.75f});
    // A jump is not a pass: 0.25 is skipped, and the next frame runs from 0.5 to 1 and meets just
    // 0.75.
    r.anim->GetState("Clip")->SetTime(0.5f);
    World::Get().RunFrame(0.5f);
    EXPECT_EQ(r.receiver->calls, Calls{"0.75"});
}

TEST(AnimationEvents, EveryComponentWithTheMessageReceivesItAndAMissingReceiverIsLogged) {
    Rig r = MakeRig(ClipWrapMode::Once, {});
    auto* second = r.anim->gameObject()->AddComponent<Receiver>();
    auto clip = MakeClip("Other");
    // The clip has no curves, so without this its length would come from its last event, at 0.1.
    clip->SetLength(1);
    clip->AddEvent({0.0f, "OnOther", "x"});
    clip->AddEvent({0.1f, "NoSuchMessage", ""});
    r.anim->AddClip(clip);
    r.anim->Play("Other");
    LogCapture log;
    // One frame covers both events. The first, at time 0, shows that the starting moment belongs
    // to the first frame.
    World::Get().RunFrame(0.25f);
    EXPECT_EQ(r.receiver->calls, Calls{"other:x"});
    EXPECT_EQ(second->calls, Calls{"other:x"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchMessage"));
}

TEST(AnimationEvents, AHandlerMayDestroyTheObject) {
    Time::SetMaximumDeltaTime(10);
    GameObject* go = GameObject::Create("Doomed");
    auto* a = go->AddComponent<Animation>();
    go->AddComponent<Destroyer>();
    auto clip = MakeClip("Clip", ClipWrapMode::Loop);
    clip->SetLength(1);
    clip->AddEvent({0.1f, "Boom", ""});
    // Lies in the same frame as the first event, so the step has to notice that the object is gone
    // before it goes on to this one.
    clip->AddEvent({0.2f, "Boom", ""});
    a->AddClip(clip);
    a->Play("Clip");
    // Taken before the frame, because the raw pointer may not be used once the object is
    // destroyed, while the Ref then tests false.
    Ref<GameObject> ref(go);
    World::Get().RunFrame(0.5f);
    EXPECT_FALSE(ref);
}
