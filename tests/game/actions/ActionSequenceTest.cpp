// Action sequences run frame by frame and under fast-forward, binding by
// name, steps that cannot run, and the text form of every kind of step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActionProbe.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioEvents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/actions/ActionSequence.h"
#include "game/actions/RealTimeAnimation.h"
#include "game/actions/TriggerAction.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/actions/TriggerableActionSequenceProxy.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneSingleton.h"

namespace {

using eng::GameObject;
using Strings = std::vector<std::string>;

// One frame is an eighth of a second: 0.25 s takes two frames and 1 s takes eight. The frame
// numbers in the expected logs rest on this.
constexpr float kFrame = 0.125f; // exact in binary, so waits end on known frames

// The empty path animates the object that holds the clip, and its local x grows linearly from 0 to
// 1 over the length. So x reads as the fraction played: 0.125 s into a clip of 0.25 s gives 0.5.
eng::Asset<eng::AnimationClip> SlideClip(const std::string& name, float length) {
    auto clip = std::make_shared<eng::AnimationClip>(name);
    clip->SetCurve("", "localPosition.x", eng::AnimationCurve::Linear(0, 0, length, 1));
    return eng::Asset<eng::AnimationClip>(name, clip);
}

// Builds steps in code, puts them on a holder object, starts them with TriggerActions and then
// steps the world by hand. Results are read from the shared probe log, the recorded audio calls
// and the number of routines still running.
class ActionSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is static and outlives a test, so entries of the test before would otherwise
        // appear in the comparisons.
        ActionProbe::Log().clear();
        // Real-time animation has to advance with the stepped frames too: a test expects a
        // real-time clip of 0.25 s to be half way after one frame.
        eng::Time::UseFrameClock();
        // The scene root is where the tests subscribe to scene events, and sounds posted by steps
        // are expected to carry its object's id.
        root = GameObject::Create("Root")->AddComponent<GameScene>();
    }

    // The name matters: Mark and WaitTwoFrames write it into the log, so it tells which step an
    // entry came from.
    static GameObject* Probe(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<ActionProbe>();
        return go;
    }

    // The names are only stored here. Whether the component and the method exist comes out when
    // the sequence runs, which lets a test build a step that cannot bind.
    static TriggerAction Call(GameObject* target, const std::string& method, bool wait = true,
                              const std::string& componentType = "ActionProbe") {
        TriggerAction a;
        a.type = TriggerAction::Type::TriggerableAction;
        a.target = target;
        a.componentType = componentType;
        a.methodName = method;
        a.waitUntilComplete = wait;
        return a;
    }
    static TriggerAction Of(TriggerAction::Type type) {
        TriggerAction a;
        a.type = type;
        return a;
    }
    static TriggerAction Wait(float seconds) {
        TriggerAction a = Of(TriggerAction::Type::Wait);
        a.waitTime = seconds;
        return a;
    }
    static TriggerAction Send(SceneEvent e) {
        TriggerAction a = Of(TriggerAction::Type::SendSceneEvent);
        a.sceneEvent = e;
        return a;
    }
    static TriggerAction Sound(const std::string& name) {
        TriggerAction a = Of(TriggerAction::Type::PlaySound);
        a.soundEventName = name;
        return a;
    }
    static TriggerAction Singleton(const std::string& name, const std::string& method) {
        TriggerAction a = Of(TriggerAction::Type::SingletonAction);
        a.singletonName = name;
        a.componentType = "ActionProbe";
        a.methodName = method;
        return a;
    }
    static TriggerAction Play(TriggerAction::Type type, GameObject* target, const eng::Asset<eng::AnimationClip>& clip) {
        TriggerAction a = Of(type);
        a.target = target;
        a.animationClip = clip;
        return a;
    }

    // The steps are taken by value, so the caller's list stays usable. Each call creates a new
    // holder object; the returned pointer is the component on it.
    static TriggerableActionSequence* Sequence(std::vector<TriggerAction> steps, const std::string& name = "Sequence") {
        auto* s = GameObject::Create(name)->AddComponent<TriggerableActionSequence>();
        s->actions.actions = std::move(steps);
        return s;
    }

    // The starting call already runs on frame 0, before any of these, so after Frames(n) in a
    // fresh test the log can hold entries up to "@n".
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(kFrame);
    }
    // Counts the routines of the whole world, not of one sequence, so 0 shows that no run or
    // target was left waiting.
    static std::size_t Running() { return eng::World::Get().routines().Count(); }

    // An object whose Animation holds a clip "Open" of a quarter second that moves it from x 0 to 1.
    static GameObject* Lid() {
        GameObject* lid = GameObject::Create("Lid");
        auto* animation = lid->AddComponent<eng::Animation>();
        // Off, so that only a step of the sequence starts the clip and x stays a measure of that
        // step.
        animation->playAutomatically = false;
        animation->AddClip(SlideClip("Open", 0.25f));
        return lid;
    }

    GameScene* root = nullptr;
};

// One step of every kind, with marks between them that show the frame on
// which each step ends and the next begins.
struct EveryKind {
    std::vector<TriggerAction> steps;
    // Both objects are kept so that a test can read from their local x how far their clips have
    // played.
    GameObject* lid = nullptr;
    GameObject* banner = nullptr;
};

class EveryKindTest : public ActionSequenceTest {
protected:
    // The letters of the marks skip "f": there the Fader probe logs its own name. The sound step
    // leaves nothing in the log and is checked through the recorded audio calls.
    EveryKind Build() {
        EveryKind k;
        k.lid = Lid();
        k.banner = GameObject::Create("Banner");
        // No clip is added to this Animation, unlike the lid's: the real-time step brings the clip
        // itself, while a plain Animation step needs its target to hold one of that name.
        auto* animation = k.banner->AddComponent<eng::Animation>();
        animation->playAutomatically = false;
        k.banner->AddComponent<RealTimeAnimation>();
        GameObject* fader = Probe("Fader");
        // With this component the singleton step finds the object by its name, "Fader"; that step
        // has no target set.
        fader->AddComponent<SceneSingleton>();
        // The handler runs inside the send, so "event" is logged on the frame of the send, before
        // the frame that the step waits afterwards.
        root->GetEventHandler(SceneEvent::ReachedExit)->EventReceived +=
            SceneEventHandler::EventHandler(this, [] { ActionProbe::Note("event"); });
        k.steps = {
            Call(Probe("a"), "Mark"),
            Call(Probe("waiter"), "WaitTwoFrames"),
            Call(Probe("b"), "Mark"),
            Play(TriggerAction::Type::Animation, k.lid, SlideClip("Open", 0.25f)),
            Call(Probe("c"), "Mark"),
            Wait(0.25f),
            Call(Probe("d"), "Mark"),
            Send(SceneEvent::ReachedExit),
            Call(Probe("e"), "Mark"),
            Singleton("Fader", "Mark"),
            Sound("World/Chime"),
            Play(TriggerAction::Type::RealTimeAnimation, k.banner, SlideClip("Slide", 0.25f)),
            Call(Probe("g"), "Mark"),
        };
        return k;
    }
};

TEST_F(EveryKindTest, EachStepStartsAndEndsOnItsFrame) {
    EveryKind k = Build();
    // The starting call runs the sequence up to its first wait. "a" takes no time, so the waiter
    // begins on frame 0 as well.
    Sequence(k.steps)->TriggerActions();
    EXPECT_EQ(ActionProbe::Log(), (Strings{"a@0", "waiter:start@0"}));

    // The waits add up: two frames for the waiter, two for the clip and two for the 0.25 s wait
    // put the event on frame 6.
    Frames(6);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"a@0", "waiter:start@0", "waiter:end@2", "b@2", // two frames of waiting
                                           "c@4",                                        // a clip of two frames
                                           "d@6",                                        // 0.25 s
                                           "event@6"}));
    // The sound comes after the event step, which still holds the sequence for one more frame.
    EXPECT_TRUE(eng::AudioEvents::Recorded().empty());

    Frames(1);
    // The event step waits one frame; the singleton step and the sound follow at once.
    EXPECT_EQ(ActionProbe::Log().back(), "Fader@7");
    // Stops the test if the count is wrong, as the next line reads the first entry.
    ASSERT_EQ(eng::AudioEvents::Recorded().size(), 1u);
    const eng::AudioCall& sound = eng::AudioEvents::Recorded()[0];
    EXPECT_EQ(sound.name, "World/Chime");
    EXPECT_EQ(sound.frame, 7);
    EXPECT_EQ(sound.objectId, root->gameObject()->GetInstanceID());

    Frames(1);
    EXPECT_EQ(Running(), 1u); // the real-time clip is half way
    Frames(1);
    // The real-time clip began on frame 7 with the sound, and its 0.25 s are two frames, so the
    // last mark falls on frame 9.
    EXPECT_EQ(ActionProbe::Log().back(), "g@9");
    EXPECT_EQ(Running(), 0u);
    EXPECT_FLOAT_EQ(k.banner->transform()->localPosition().x, 1.0f);
}

TEST_F(EveryKindTest, UnderFastForwardTheWholeSequenceCompletesInsideTheStartingCall) {
    EveryKind k = Build();
    {
        // The inner block ends the scope before the checks, so the frames run further down are
        // played without fast-forward.
        TriggerAction::FastForwardScope restore;
        Sequence(k.steps)->TriggerActions();
    }
    // Waits, clips and the event's extra frame take no time, so all entries are on frame 0. The
    // waiter has its start but no end: its routine is left at the first yield.
    EXPECT_EQ(ActionProbe::Log(),
              (Strings{"a@0", "waiter:start@0", "b@0", "c@0", "d@0", "event@0", "e@0", "Fader@0", "g@0"}));
    EXPECT_EQ(Running(), 0u);
    // Clips are at their last pose at once; no sound is posted.
    EXPECT_FLOAT_EQ(k.lid->transform()->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(k.banner->transform()->localPosition().x, 1.0f);
    EXPECT_TRUE(eng::AudioEvents::Recorded().empty());
    // The real-time animation stays started and plays its clip again in real time.
    auto* realTime = k.banner->GetComponent<RealTimeAnimation>();
    EXPECT_TRUE(realTime->isPlaying());
    Frames(1);
    // The pose goes back from 1 to 0.5, because the clip starts over and one frame is half of its
    // 0.25 s.
    EXPECT_FLOAT_EQ(k.banner->transform()->localPosition().x, 0.5f);
    Frames(1);
    EXPECT_FALSE(realTime->isPlaying());
    // The waiting target's rest was dropped.
    EXPECT_EQ(std::count(ActionProbe::Log().begin(), ActionProbe::Log().end(), "waiter:end@2"), 0);
}

// NestedRestore opens and closes a scope of its own inside the outer one. Were the flag a plain on
// and off, closing the inner scope would clear it, and the wait of 2 s would then hold "after"
// back for 16 frames.
TEST_F(ActionSequenceTest, ANestedRestoreDoesNotEndTheOuterOne) {
    Sequence({Call(Probe("inner"), "Mark")}, "NestedSequence");
    auto* outer = Sequence({Call(Probe("nester"), "NestedRestore"), Wait(2.0f), Call(Probe("after"), "Mark")});
    {
        TriggerAction::FastForwardScope restore;
        outer->TriggerActions();
        // Checked after the nested scope has closed but with the outer one still open, which is
        // the state that the count of restores protects.
        EXPECT_TRUE(TriggerAction::FastForward());
    }
    EXPECT_FALSE(TriggerAction::FastForward());
    // The nester has no entry because NestedRestore notes nothing; "inner" shows that its sequence
    // ran, and "after" that the wait was still skipped.
    EXPECT_EQ(ActionProbe::Log(), (Strings{"inner@0", "after@0"}));
    EXPECT_EQ(Running(), 0u);
}

// The flag acts as a count: two sets and one clear leave one, so it still reads true, and the
// second clear brings it to none.
TEST_F(ActionSequenceTest, TheFlagReadsAsSetUntilEveryRestoreHasCleared) {
    EXPECT_FALSE(TriggerAction::FastForward());
    TriggerAction::SetFastForward(true);
    TriggerAction::SetFastForward(true);
    TriggerAction::SetFastForward(false);
    EXPECT_TRUE(TriggerAction::FastForward());
    TriggerAction::SetFastForward(false);
    EXPECT_FALSE(TriggerAction::FastForward());
    // The count must not drop below zero. At -1, the set on the next line would only bring it back
    // to 0 and the flag would read false.
    TriggerAction::SetFastForward(false); // an extra clear changes nothing
    TriggerAction::SetFastForward(true);
    EXPECT_TRUE(TriggerAction::FastForward());
    // The flag is static, so it is cleared again and does not stay set for code that runs later.
    TriggerAction::SetFastForward(false);
}

// The target runs up to its first yield inside the starting call, and the next step follows on the
// same frame. "B" would be due on frame 8, so 12 frames are enough to show that it never comes.
TEST_F(ActionSequenceTest, AStepThatDoesNotWaitDropsTheRestOfItsTarget) {
    Sequence({Call(Probe("p"), "AThenASecondThenB", /*wait=*/false), Call(Probe("next"), "Mark")})->TriggerActions();
    Frames(12);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"A@0", "next@0"}));
}

TEST_F(ActionSequenceTest, AWaitingStepRunsItsTargetToTheEnd) {
    Sequence({Call(Probe("p"), "AThenASecondThenB"), Call(Probe("next"), "Mark")})->TriggerActions();
    // One second is eight frames, so frame 7 is the last on which "B" must still be missing. On
    // frame 8 the routine ends and the next step runs without a further frame.
    Frames(7);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"A@0"}));
    Frames(1);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"A@0", "B@8", "next@8"}));
}

// The frame spent belongs to the event step: the handler is called on frame 0, while the sound and
// the mark both follow on frame 1.
TEST_F(ActionSequenceTest, ASceneEventThenASoundTakesOneFrame) {
    root->GetEventHandler(SceneEvent::ReachedExit)->EventReceived +=
        SceneEventHandler::EventHandler(this, [] { ActionProbe::Note("event"); });
    Sequence({Send(SceneEvent::ReachedExit), Sound("User/Tick"), Call(Probe("end"), "Mark")})->TriggerActions();
    EXPECT_EQ(ActionProbe::Log(), (Strings{"event@0"}));
    EXPECT_TRUE(eng::AudioEvents::Recorded().empty());
    Frames(1);
    ASSERT_EQ(eng::AudioEvents::Recorded().size(), 1u);
    EXPECT_EQ(eng::AudioEvents::Recorded()[0].frame, 1);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"event@0", "end@1"}));
    EXPECT_EQ(Running(), 0u);
}

TEST_F(ActionSequenceTest, ABlankSoundOrNoAudioManagerPostsNothing) {
    Sequence({Sound("   "), Sound("")})->TriggerActions();
    // This setting is static, so it is switched back on below, before the last sequence, which has
    // to post its sound.
    eng::AudioEvents::SetAudioManagerPresent(false);
    Sequence({Sound("User/Tick")})->TriggerActions();
    EXPECT_TRUE(eng::AudioEvents::Recorded().empty());
    eng::AudioEvents::SetAudioManagerPresent(true);
    // Only a name that is blank as a whole is dropped. Spaces around a real name do not count
    // against it.
    Sequence({Sound(" User/Tick ")})->TriggerActions();
    ASSERT_EQ(eng::AudioEvents::Recorded().size(), 1u);
    EXPECT_EQ(eng::AudioEvents::Recorded()[0].name, " User/Tick "); // posted as written
}

// Reports landscape. Until it is registered, the test expects steps to be chosen as in portrait.
class LandscapeConfiguration : public IOrientationOverrideProjectPlatformConfiguration {
public:
    bool IsLandscape() override { return true; }
};

// The same three steps run once before and once after the landscape configuration is registered.
// The suffix tells the runs apart: "portrait1" and "both1" come from the first, "landscape2" and
// "both2" from the second. The "both" step keeps the default behaviour and runs in either
// orientation.
TEST_F(ActionSequenceTest, StepsForTheOtherOrientationAreSkippedInTheSameFrame) {
    auto build = [&](const std::string& suffix) {
        TriggerAction portrait = Call(Probe("portrait" + suffix), "Mark");
        portrait.orientationBehaviour = TriggerAction::OrientationBehaviour::ExecuteInPortrait;
        TriggerAction landscape = Call(Probe("landscape" + suffix), "Mark");
        landscape.orientationBehaviour = TriggerAction::OrientationBehaviour::ExecuteInLandscape;
        return Sequence({portrait, landscape, Call(Probe("both" + suffix), "Mark")});
    };
    build("1")->TriggerActions();
    // Ownership of the configuration passes to the manager.
    OrientationOverrideManager::RegisterProjectPlatformConfiguration(std::make_unique<LandscapeConfiguration>());
    build("2")->TriggerActions();
    EXPECT_EQ(ActionProbe::Log(), (Strings{"portrait1@0", "both1@0", "landscape2@0", "both2@0"}));
}

// ---- steps that cannot run ---------------------------------------------------------------------

struct BadStep {
    const char* what;
    // A function instead of a finished step, because the parameters are made outside the test
    // body, while the objects a step refers to must be created in the world of the running test.
    std::function<TriggerAction()> make;
    // A part of the expected error message, searched for in it, not the whole text.
    const char* reason;
};

class BadStepTest : public ActionSequenceTest, public ::testing::WithParamInterface<BadStep> {};

// One bad step stands between two good ones. The error must be logged exactly once and hold both
// the step's text form and the reason, so that a reader can find the step in its scene.
TEST_P(BadStepTest, IsLoggedAndTheRunStopsThere) {
    const BadStep& bad = GetParam();
    TriggerAction step = bad.make();
    const std::string text = step.ToString();
    // Starts after the step is made, so the count covers the run and not the building of the step.
    eng::LogCapture capture;
    Sequence({Call(Probe("before"), "Mark"), step, Call(Probe("next"), "Mark")})->TriggerActions();
    // The step before has taken effect; the steps after never run.
    EXPECT_EQ(ActionProbe::Log(), (Strings{"before@0"})) << bad.what;
    ASSERT_EQ(capture.Count(eng::LogLevel::Error), 1u) << bad.what;
    const std::string message = capture.Messages(eng::LogLevel::Error)[0];
    EXPECT_NE(message.find(text), std::string::npos) << message;
    EXPECT_NE(message.find(bad.reason), std::string::npos) << message;
    Frames(2); // and nothing is left running
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"before@0"})) << bad.what;
}

// Stands outside the fixture because the suite's parameter lambdas cannot reach the fixture's
// protected helpers. The type is left at its default, a triggerable action; cases of another kind
// set it afterwards and pass empty names.
TriggerAction MakeCall(GameObject* target, const std::string& type, const std::string& method) {
    TriggerAction a;
    a.target = target;
    a.componentType = type;
    a.methodName = method;
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BadStepTest,
    ::testing::Values(
        BadStep{"no target", [] { return MakeCall(nullptr, "ActionProbe", "Mark"); }, "it has no target"},
        BadStep{"unknown type", [] { return MakeCall(GameObject::Create("Box"), "NoSuchComponent", "Mark"); },
                "there is no component type named \"NoSuchComponent\""},
        BadStep{"no such component on the target",
                [] { return MakeCall(GameObject::Create("Box"), "LayerChanger", "Change"); },
                "'Box' has no LayerChanger component"},
        BadStep{"unknown method",
                [] {
                    // The target does have the component, so the lookup of the method is the one
                    // that fails.
                    GameObject* go = GameObject::Create("Box");
                    go->AddComponent<ActionProbe>();
                    return MakeCall(go, "ActionProbe", "Nope");
                },
                "ActionProbe has no action target named \"Nope\""},
        BadStep{"unknown singleton",
                [] {
                    TriggerAction a = MakeCall(nullptr, "ActionProbe", "Mark");
                    a.type = TriggerAction::Type::SingletonAction;
                    a.singletonName = "Ghost";
                    return a;
                },
                "there is no scene singleton named \"Ghost\""},
        BadStep{"animation without an Animation",
                [] {
                    TriggerAction a = MakeCall(GameObject::Create("Box"), "", "");
                    a.type = TriggerAction::Type::Animation;
                    // The step has a clip, so the missing component on the target is the thing
                    // reported.
                    a.animationClip = SlideClip("Open", 1);
                    return a;
                },
                "its target has no Animation"},
        BadStep{"animation of a clip the target does not have",
                [] {
                    // This target has an Animation without clips. The clip set on the step does
                    // not help: one of that name must be on the target.
                    GameObject* go = GameObject::Create("Box");
                    go->AddComponent<eng::Animation>();
                    TriggerAction a = MakeCall(go, "", "");
                    a.type = TriggerAction::Type::Animation;
                    a.animationClip = SlideClip("Spin", 1);
                    return a;
                },
                "has no clip of that name"},
        BadStep{"real-time animation without the component",
                [] {
                    TriggerAction a = MakeCall(GameObject::Create("Box"), "", "");
                    a.type = TriggerAction::Type::RealTimeAnimation;
                    a.animationClip = SlideClip("Open", 1);
                    return a;
                },
                "its target has no RealTimeAnimation"},
        BadStep{"a scene event outside the enumeration",
                [] {
                    TriggerAction a;
                    a.type = TriggerAction::Type::SendSceneEvent;
                    // No event of the root answers to this value, so the step must fail at the
                    // lookup of the event.
                    a.sceneEvent = static_cast<SceneEvent>(42);
                    return a;
                },
                "the scene root has no such event"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "no target" becomes
        // "no_target". Descriptions must still differ after this change, since the names have to
        // be unique.
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// The box has no probe, so the second step cannot bind. In the normal run that shows on frame 2,
// after the 0.25 s wait and well within the four frames; under fast-forward it shows inside the
// starting call. The same sequence runs twice, so the error count goes from 1 to 2.
TEST_F(ActionSequenceTest, AStepThatCannotRunStopsTheRunAfterAWaitAndUnderFastForward) {
    eng::LogCapture capture;
    auto* sequence = Sequence({Wait(0.25f), Call(GameObject::Create("Box"), "Mark"), Call(Probe("next"), "Mark")});
    sequence->TriggerActions();
    Frames(4);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
    {
        TriggerAction::FastForwardScope restore;
        sequence->TriggerActions();
    }
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2u);
    Frames(2);
    EXPECT_TRUE(ActionProbe::Log().empty());
    EXPECT_EQ(Running(), 0u);
}

// A failure must not be remembered. The first run finds no component and leaves the step
// uninitialised; once the probe is added, the same step binds and runs.
TEST_F(ActionSequenceTest, AFailedBindingIsTriedAgainOnTheNextRun) {
    GameObject* box = GameObject::Create("Box");
    auto* sequence = Sequence({Call(box, "Mark")});
    {
        eng::LogCapture quiet;
        sequence->TriggerActions();
    }
    EXPECT_FALSE(sequence->actions.actions[0].isInitialised());
    box->AddComponent<ActionProbe>();
    sequence->TriggerActions();
    EXPECT_TRUE(sequence->actions.actions[0].isInitialised());
    EXPECT_EQ(ActionProbe::Log(), (Strings{"Box@0"}));
}

// The two steps cover the two directions: the base type's name finds a component of the derived
// type, and the derived type's name finds a target declared by its base. Both reach the same
// object, hence the equal entries.
TEST_F(ActionSequenceTest, BindingFindsDerivedComponentsAndInheritedTargets) {
    GameObject* box = GameObject::Create("Derived");
    box->AddComponent<DerivedProbe>();
    Sequence({Call(box, "Mark", true, "ActionProbe"), Call(box, "Mark", true, "DerivedProbe")})->TriggerActions();
    EXPECT_EQ(ActionProbe::Log(), (Strings{"Derived@0", "Derived@0"}));
}

// The waiter is destroyed on frame 1, in the middle of its two frames. Its end is never noted, yet
// the sequence does not hang: it goes on to the next step on frame 2.
TEST_F(ActionSequenceTest, ATargetDestroyedWhileItsRoutineWaitsEndsItsStep) {
    GameObject* waiter = Probe("waiter");
    Sequence({Call(waiter, "WaitTwoFrames"), Call(Probe("next"), "Mark")})->TriggerActions();
    Frames(1);
    eng::DestroyImmediate(waiter);
    Frames(1);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"waiter:start@0", "next@2"}));
}

// The object is gone by the time the call returns to the sequence, so the step must not use its
// target afterwards. DestroyMe notes nothing, so the log holds only the next step.
TEST_F(ActionSequenceTest, ATargetThatDestroysItselfLeavesTheSequenceRunning) {
    Sequence({Call(Probe("doomed"), "DestroyMe"), Call(Probe("next"), "Mark")})->TriggerActions();
    EXPECT_EQ(ActionProbe::Log(), (Strings{"next@0"}));
}

// The outer sequence waits on the inner one through the proxy. The inner run has to end without
// "w:end" or "innerEnd", and its end must let the outer one continue on frame 2.
TEST_F(ActionSequenceTest, ASequenceReplacedWhileItRunsStops) {
    auto* inner = Sequence({Call(Probe("w"), "WaitTwoFrames"), Call(Probe("innerEnd"), "Mark")}, "Inner");
    GameObject* proxyHost = GameObject::Create("Proxy");
    proxyHost->AddComponent<TriggerableActionSequenceProxy>()->target = inner;
    Sequence({Call(proxyHost, "RunSequence", true, "TriggerableActionSequenceProxy"), Call(Probe("after"), "Mark")})
        ->TriggerActions();
    Frames(1);
    // Discards the steps while the inner run is still waiting in the first of them, so that run
    // cannot go on reading its old list.
    inner->actions = ActionSequence{};
    Frames(3);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"w:start@0", "after@2"}));
    EXPECT_EQ(Running(), 0u);
}

// ---- the sequence holders ----------------------------------------------------------------------------

TEST_F(ActionSequenceTest, RunSequenceWaitsForTheWholeSequence) {
    auto* inner = Sequence({Call(Probe("w"), "WaitTwoFrames"), Call(Probe("innerEnd"), "Mark")}, "Inner");
    Sequence({Call(inner->gameObject(), "RunSequence", true, "TriggerableActionSequence"), Call(Probe("after"), "Mark")})
        ->TriggerActions();
    // Handing over between the sequences costs no extra frame: the waiter's end, the inner mark
    // and the outer mark all fall on frame 2.
    Frames(3);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"w:start@0", "w:end@2", "innerEnd@2", "after@2"}));
}

TEST_F(ActionSequenceTest, TheProxyUnderFastForwardRunsTriggerActionsButNotRunSequence) {
    auto* target = Sequence({Call(Probe("t"), "Mark")}, "Target");
    GameObject* proxyHost = GameObject::Create("Proxy");
    proxyHost->AddComponent<TriggerableActionSequenceProxy>()->target = target;
    {
        TriggerAction::FastForwardScope restore;
        Sequence({Call(proxyHost, "RunSequence", true, "TriggerableActionSequenceProxy")})->TriggerActions();
        // Checked between the two runs, so the single "t@0" below can only come from
        // TriggerActions.
        EXPECT_TRUE(ActionProbe::Log().empty());
        Sequence({Call(proxyHost, "TriggerActions", true, "TriggerableActionSequenceProxy")})->TriggerActions();
        EXPECT_EQ(ActionProbe::Log(), (Strings{"t@0"}));
    }
    // Outside fast-forward RunSequence does run it.
    Sequence({Call(proxyHost, "RunSequence", true, "TriggerableActionSequenceProxy")})->TriggerActions();
    // The entry reads "@0" although a frame has run: the sequence reached its mark inside the
    // starting call.
    Frames(1);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"t@0", "t@0"}));
}

// OnlyNested notes nothing before it yields its inner routine, and under fast-forward that routine
// is not run, so the log stays empty. Outside it, the inner routine runs on frame 0, inside the
// starting call.
TEST_F(ActionSequenceTest, ATargetThatOnlyHandsOverARoutineDoesNothingUnderFastForward) {
    {
        TriggerAction::FastForwardScope restore;
        Sequence({Call(Probe("n"), "OnlyNested")})->TriggerActions();
    }
    EXPECT_TRUE(ActionProbe::Log().empty());
    Sequence({Call(Probe("m"), "OnlyNested")})->TriggerActions();
    EXPECT_EQ(ActionProbe::Log(), (Strings{"m:inner@0"}));
}

// The sequence with "b" starts second but logs first: fast-forward skips the indicator's frame,
// while "a" has to wait for frame 1.
TEST_F(ActionSequenceTest, TheActivityIndicatorWaitsOneFrameExceptUnderFastForward) {
    Sequence({Call(root->gameObject(), "StartActivityIndicator", true, "GameScene"), Call(Probe("a"), "Mark")})
        ->TriggerActions();
    {
        TriggerAction::FastForwardScope restore;
        Sequence({Call(root->gameObject(), "StartActivityIndicator", true, "GameScene"), Call(Probe("b"), "Mark")})
            ->TriggerActions();
    }
    Frames(1);
    EXPECT_EQ(ActionProbe::Log(), (Strings{"b@0", "a@1"}));
}

// ---- text forms and checks --------------------------------------------------------------------------

TEST(TriggerActionTextTest, EachKindHasItsTextForm) {
    GameObject* door = GameObject::Create("Door");
    // One step has all the fields filled and only its type changes, so each text shows which
    // fields that kind prints. A type outside the enumeration, such as 9, gives the bare form.
    TriggerAction a;
    a.target = door;
    a.methodName = "Open";
    a.singletonName = "FadeToBlack";
    a.soundEventName = "World/Door";
    a.waitTime = 2.5f;
    a.sceneEvent = SceneEvent::EndLevel;
    a.animationClip = SlideClip("Swing", 1);
    struct Case {
        TriggerAction::Type type;
        const char* text;
    } cases[] = {
        {TriggerAction::Type::TriggerableAction, "[TriggerAction Run Open on Door]"},
        {TriggerAction::Type::Animation, "[TriggerAction Play Swing on Door]"},
        {TriggerAction::Type::Wait, "[TriggerAction Wait 2.5]"},
        {TriggerAction::Type::SendSceneEvent, "[TriggerAction Send Scene Event EndLevel]"},
        {TriggerAction::Type::SingletonAction, "[TriggerAction SingletonAction Open on FadeToBlack]"},
        {TriggerAction::Type::PlaySound, "[TriggerAction Play Sound World/Door]"},
        {TriggerAction::Type::RealTimeAnimation, "[TriggerAction RealTimeAnimation play Swing on Door]"},
        {static_cast<TriggerAction::Type>(9), "[TriggerAction]"},
    };
    for (const Case& c : cases) {
        a.type = c.type;
        EXPECT_EQ(a.ToString(), c.text);
    }
    a.type = TriggerAction::Type::TriggerableAction;
    // A missing target is written as "Null". The text form must work for such a step because the
    // error about it quotes this text.
    a.target = nullptr;
    EXPECT_EQ(a.ToString(), "[TriggerAction Run Open on Null]");
}

// The step numbers count from 0: among fine, missing, wait, missing, those reported are 1 and 3.
// The wait step has no target either but is passed over, since its kind does not use one.
TEST(TriggerActionTextTest, SanityCheckNamesEveryTriggerableStepWithoutATarget) {
    auto* owner = GameObject::Create("Owner")->AddComponent<TriggerableActionSequence>();
    TriggerAction missing;
    TriggerAction wait;
    wait.type = TriggerAction::Type::Wait;
    TriggerAction fine;
    fine.target = owner->gameObject();
    owner->actions.actions = {fine, missing, wait, missing};
    eng::LogCapture capture;
    owner->actions.SanityCheck(owner);
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].message.find("Missing target for action 1 in Owner (TriggerableActionSequence)"),
              std::string::npos)
        << entries[0].message;
    // The entry carries the component that was passed in, so the log message can be traced to its
    // object.
    EXPECT_EQ(entries[0].context, owner);
    EXPECT_NE(entries[1].message.find("Missing target for action 3 in"), std::string::npos);
}

} // namespace
