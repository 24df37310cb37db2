// Routines started on behaviours: when each step runs relative to the frame,
// every kind of wait, and every way a routine ends early.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

// At this length half a second is 30 frames, which is where the expected frames of the timed waits
// come from.
constexpr float kFrame = 1.0f / 60;

// What happened, as "label@frame".
struct Trace {
    std::vector<std::string> events;
    // The frame counter is read at the moment of the call, so an event marked between two runs
    // carries the number of the last frame run.
    void Mark(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::frameCount())); }
    // Frame of the first event with this label, or -1.
    int FrameOf(const std::string& label) const {
        // Compares the whole text before '@', so looking for "a" does not match "a-end" or
        // "after".
        for (auto& e : events)
            if (e.substr(0, e.find('@')) == label) return std::stoi(e.substr(e.find('@') + 1));
        return -1;
    }
    // Takes the full "label@frame" text, unlike FrameOf. An event that never happened gives -1,
    // which compares as earlier than every real one.
    long IndexOf(const std::string& event) const {
        auto it = std::find(events.begin(), events.end(), event);
        return it == events.end() ? -1 : it - events.begin();
    }
    bool Has(const std::string& label) const { return FrameOf(label) >= 0; }
};

// Adds nothing to Behaviour; it is just an owner for routines to be started on and stopped with.
struct Host : Behaviour {};

// Coroutine bodies are free functions: their parameters live in the frame
// (a capturing lambda's captures would not outlive the call).
Routine Steps(Trace* t, std::string label, int waits) {
    // With waits = 2 and label "s" this marks s0, s1 and s-end, each one frame after the last. The
    // end mark therefore falls "waits" frames after the start.
    for (int i = 0; i < waits; ++i) {
        t->Mark(label + std::to_string(i));
        co_yield NextFrame{};
    }
    t->Mark(label + "-end");
}

template <class W>
Routine WaitOnce(Trace* t, W wait) {
    // Marked inside StartRoutine, so the distance from here to "after" is the length of the wait
    // alone.
    t->Mark("before");
    co_yield std::move(wait);
    t->Mark("after");
}

void RunFrames(int n) { World::Get().RunFrames(n, kFrame); }

class Routines : public ::testing::Test {
protected:
    // Tests that call ResetRuntime in a loop make their own objects in each round and leave these
    // two alone.
    void SetUp() override {
        go = GameObject::Create("Host");
        host = go->AddComponent<Host>();
    }
    RoutineScheduler& scheduler() { return World::Get().routines(); }

    GameObject* go = nullptr;
    Host* host = nullptr;
    Trace trace;
};

} // namespace

TEST_F(Routines, FirstStepRunsInsideStartAndEachNextFrameWaitsOneFrame) {
    RoutineHandle h = host->StartRoutine(Steps(&trace, "s", 2));
    EXPECT_EQ(trace.events, (std::vector<std::string>{"s0@0"}));
    EXPECT_TRUE(h);
    EXPECT_FALSE(h.IsDone());
    // Counts routines that are still alive. Checking it for 0 at the end of a test shows that the
    // scheduler kept nothing behind.
    EXPECT_EQ(scheduler().Count(), 1u);
    RunFrames(1);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"s0@0", "s1@1"}));
    RunFrames(1);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"s0@0", "s1@1", "s-end@2"}));
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(scheduler().Count(), 0u);
}

namespace {
// Starts one routine from the named callback and marks the updates around it.
struct PhaseStarter : Behaviour {
    Trace* trace = nullptr;
    std::string phase;
    bool begun = false;
    // Each callback passes its own name and just the chosen one starts the routine. The comparison
    // is by text, since phase is a std::string. The begun flag stops callbacks that run every
    // frame from starting another routine.
    void Begin(const char* here) {
        if (begun || phase != here) return;
        begun = true;
        StartRoutine(Steps(trace, "r", 2));
    }
    void Start() override { Begin("Start"); }
    void FixedUpdate() override { Begin("FixedUpdate"); }
    void Update() override {
        // Marked before Begin, so the trace shows where the updates stand relative to the
        // routine's steps.
        trace->Mark("Update");
        Begin("Update");
    }
    void LateUpdate() override {
        trace->Mark("LateUpdate");
        Begin("LateUpdate");
    }
};
} // namespace

TEST_F(Routines, StartedDuringAFrameResumesInTheNextFramesRoutinePhase) {
    for (const char* phase : {"Start", "FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(phase);
        // Puts the frame counter back to 0, so every phase can be checked against the same frame
        // numbers.
        ResetRuntime();
        Time::SetFixedDeltaTime(kFrame); // one fixed step every frame
        Trace t;
        auto* s = GameObject::Create("S")->AddComponent<PhaseStarter>();
        // Setting these after AddComponent is early enough: Start is the first callback to read
        // them, and it waits for the first frame.
        s->trace = &t;
        s->phase = phase;
        RunFrames(3);
        // The first step runs in frame 1, wherever it was started from ...
        EXPECT_EQ(t.FrameOf("r0"), 1);
        // ... and the later ones after the updates and before the late updates of frames 2 and 3.
        EXPECT_LT(t.IndexOf("Update@2"), t.IndexOf("r1@2"));
        EXPECT_LT(t.IndexOf("r1@2"), t.IndexOf("LateUpdate@2"));
        EXPECT_LT(t.IndexOf("Update@3"), t.IndexOf("r-end@3"));
        EXPECT_LT(t.IndexOf("r-end@3"), t.IndexOf("LateUpdate@3"));
        // Rules out the -1 of a missing event, so the step is known to have happened in frame 2.
        EXPECT_GE(t.IndexOf("r1@2"), 0);
    }
}

// ---- timed waits ----------------------------------------------------------

namespace {
struct TimedCase {
    const char* name;
    bool real;           // RealSeconds, else Seconds
    float seconds;
    float timeScale;
    int startAfterFrames;
    int expectedFrame;   // -1: never within the run
};

class TimedWaits : public ::testing::TestWithParam<TimedCase> {};
} // namespace

TEST_P(TimedWaits, ResumeOnTheFrameTheirTimeIsReached) {
    const TimedCase& c = GetParam();
    // The RealSeconds cases expect exact frame numbers, so real time has to advance with the
    // frames run here and not with the speed of the machine.
    Time::UseFrameClock();
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    RunFrames(c.startAfterFrames);
    // Set after the lead-in frames and before the wait begins, so the whole wait runs at the scale
    // under test.
    Time::SetTimeScale(c.timeScale);
    Trace t;
    if (c.real) host->StartRoutine(WaitOnce(&t, RealSeconds{c.seconds}));
    else host->StartRoutine(WaitOnce(&t, Seconds{c.seconds}));
    // Well past the latest expected frame, 60. A wait that has not ended by now reads -1, which is
    // how the zero-scale case is recognised.
    RunFrames(150);
    EXPECT_EQ(t.FrameOf("after"), c.expectedFrame);
}

// The expected frame is the starting frame plus the wait in frames. Half a second from frame 10
// gives 10 + 30 = 40. At half scale each frame adds 1/120 s, so the same wait takes 60. A real
// quarter second from frame 10 gives 10 + 15 = 25, whatever the scale.
INSTANTIATE_TEST_SUITE_P(
    Routines, TimedWaits,
    ::testing::Values(TimedCase{"SecondsHalf", false, 0.5f, 1.0f, 0, 30},
                      TimedCase{"SecondsTenth", false, 0.1f, 1.0f, 0, 6},
                      TimedCase{"SecondsZeroWaitsOneFrame", false, 0.0f, 1.0f, 0, 1},
                      TimedCase{"SecondsFromMidRun", false, 0.5f, 1.0f, 10, 40},
                      TimedCase{"SecondsAtHalfScale", false, 0.5f, 0.5f, 0, 60},
                      TimedCase{"SecondsAtZeroScaleNever", false, 0.5f, 0.0f, 0, -1},
                      TimedCase{"RealHalf", true, 0.5f, 1.0f, 0, 30},
                      TimedCase{"RealHalfIgnoresHalfScale", true, 0.5f, 0.5f, 0, 30},
                      TimedCase{"RealHalfIgnoresZeroScale", true, 0.5f, 0.0f, 0, 30},
                      TimedCase{"RealFromMidRun", true, 0.25f, 0.0f, 10, 25}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- predicates -------------------------------------------------------------

namespace {
// Flips a flag in the update of one frame.
struct Flipper : Behaviour {
    // Points at a local variable of the test, which must still exist when frame atFrame is run;
    // the pointer is not followed in other frames.
    bool* flag = nullptr;
    int atFrame = 0;
    void Update() override {
        if (Time::frameCount() == atFrame) *flag = !*flag;
    }
};
} // namespace

TEST_F(Routines, UntilAndWhileAreCheckedEachFrameAfterTheUpdates) {
    for (bool until : {true, false}) {
        SCOPED_TRACE(until ? "Until" : "While");
        ResetRuntime();
        Trace t;
        bool flag = !until; // Until waits for true, While waits while true
        auto* host = GameObject::Create("Host")->AddComponent<Host>();
        auto* flipper = GameObject::Create("Flipper")->AddComponent<Flipper>();
        flipper->flag = &flag;
        flipper->atFrame = 4;
        int checks = 0;
        // Captures by reference, so the copy held by the waiting routine reads the test's own flag
        // and counts into its counter. Both outlive the frames run below.
        auto pred = [&flag, &checks] {
            ++checks;
            return flag;
        };
        if (until) host->StartRoutine(WaitOnce(&t, Until{pred}));
        else host->StartRoutine(WaitOnce(&t, While{pred}));
        RunFrames(3);
        EXPECT_FALSE(t.Has("after"));
        // The checks fall in frames 1, 2 and 3. Starting the routine did not evaluate the
        // predicate, or there would be 4.
        EXPECT_EQ(checks, 3); // once a frame
        RunFrames(3);
        // Flipped in frame 4's update; the routine phase of that same frame sees it.
        EXPECT_EQ(t.FrameOf("after"), 4);
        // The check in frame 4 ends the wait, so frames 5 and 6 do not evaluate the predicate
        // again.
        EXPECT_EQ(checks, 4);
    }
}

// ---- nesting and waiting on handles ---------------------------------------

namespace {
Routine Grandchild(Trace* t) {
    t->Mark("g0");
    co_yield NextFrame{};
    t->Mark("g1");
}
Routine Child(Trace* t) {
    t->Mark("c0");
    // Yielding a routine runs it as a nested one: this body goes on when that routine has ended.
    co_yield Grandchild(t);
    t->Mark("c1");
}
Routine Parent(Trace* t) {
    t->Mark("p0");
    co_yield Child(t);
    t->Mark("p1");
    co_yield NextFrame{};
    t->Mark("p-end");
}
Routine ParentOfEmpty(Trace* t) {
    t->Mark("a");
    // A routine with no steps to wait for must not cost its parent a frame.
    co_yield EmptyRoutine();
    t->Mark("b");
}
} // namespace

TEST_F(Routines, NestedRoutineStepsAtOnceAndItsParentContinuesWhenItEnds) {
    RoutineHandle h = host->StartRoutine(Parent(&trace));
    EXPECT_EQ(trace.events, (std::vector<std::string>{"p0@0", "c0@0", "g0@0"}));
    RunFrames(1);
    // The grandchild's end resumes the child, and the child's end the parent, all in frame 1. No
    // level of nesting adds a frame of delay.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"p0@0", "c0@0", "g0@0", "g1@1", "c1@1", "p1@1"}));
    EXPECT_FALSE(h.IsDone());
    RunFrames(1);
    EXPECT_EQ(trace.events.back(), "p-end@2");
    EXPECT_TRUE(h.IsDone());

    Trace t2;
    host->StartRoutine(ParentOfEmpty(&t2));
    // Two frames have been run by now, and both marks carry that number because they happen inside
    // StartRoutine.
    EXPECT_EQ(t2.events, (std::vector<std::string>{"a@2", "b@2"}));
}

TEST_F(Routines, WaitingOnAHandleResumesOnceThatRoutineIsOver) {
    RoutineHandle a = host->StartRoutine(Steps(&trace, "a", 3));
    // Started after a, so it is stepped after a. That order is what lets it notice a's end in the
    // same frame.
    host->StartRoutine(WaitOnce(&trace, a));
    RunFrames(2);
    EXPECT_FALSE(trace.Has("after"));
    RunFrames(2);
    // a ends in frame 3; the waiter, stepped after it, sees that in the same frame.
    EXPECT_EQ(trace.FrameOf("a-end"), 3);
    EXPECT_EQ(trace.FrameOf("after"), 3);
    EXPECT_LT(trace.IndexOf("a-end@3"), trace.IndexOf("after@3"));

    // A stopped routine releases its waiters; a finished one releases them at once the next frame.
    Trace t2;
    RoutineHandle b = host->StartRoutine(Steps(&t2, "b", 100));
    host->StartRoutine(WaitOnce(&t2, b));
    // Stopped between frames 4 and 5, long before its 100 waits are over, so the waiter can be
    // released by the stop alone.
    host->StopRoutine(b);
    RunFrames(1);
    EXPECT_EQ(t2.FrameOf("after"), 5);
    Trace t3;
    // This routine ended in frame 3. Waiting on it still takes until the next routine phase, which
    // is in frame 6.
    host->StartRoutine(WaitOnce(&t3, a));
    RunFrames(1);
    EXPECT_EQ(t3.FrameOf("after"), 6);
}

// ---- stopping ---------------------------------------------------------------

TEST_F(Routines, StopRoutineEndsOnlyThatRoutineAndItsNestedOnes) {
    // By the time this returns, parent, child and grandchild have all begun, and the parent is
    // waiting on a chain two levels deep.
    RoutineHandle stopped = host->StartRoutine(Parent(&trace));
    Trace other;
    RoutineHandle kept = host->StartRoutine(Steps(&other, "k", 3));
    host->StopRoutine(stopped);
    EXPECT_TRUE(stopped.IsDone());
    EXPECT_FALSE(kept.IsDone());
    RunFrames(4);
    // Neither the parent nor the grandchild it waited on stepped again.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"p0@0", "c0@0", "g0@0"}));
    EXPECT_EQ(other.FrameOf("k-end"), 3);
    // Stopping again, or stopping an empty handle, is harmless.
    host->StopRoutine(stopped);
    // A default handle belongs to no routine, so there is nothing to end.
    host->StopRoutine(RoutineHandle());
    // The kept routine finished in frame 3 and the stopped one is gone with its nested routines,
    // so nothing is left alive.
    EXPECT_EQ(scheduler().Count(), 0u);
}

TEST_F(Routines, StopAllRoutinesEndsOnlyTheBehavioursOwn) {
    auto* other = GameObject::Create("Other")->AddComponent<Host>();
    auto* sibling = go->AddComponent<Host>(); // same object, different behaviour
    RoutineHandle a = host->StartRoutine(Steps(&trace, "a", 5));
    RoutineHandle b = host->StartRoutine(Steps(&trace, "b", 5));
    RoutineHandle c = other->StartRoutine(Steps(&trace, "c", 5));
    RoutineHandle d = sibling->StartRoutine(Steps(&trace, "d", 5));
    RunFrames(1);
    // Ownership goes by behaviour and not by object: the sibling shares the object with host, yet
    // its routine must survive.
    host->StopAllRoutines();
    EXPECT_TRUE(a.IsDone());
    EXPECT_TRUE(b.IsDone());
    RunFrames(1);
    // After frame 1 both had marked up to a1 and b1. The next step would have been in frame 2.
    EXPECT_FALSE(trace.Has("a2"));
    EXPECT_FALSE(trace.Has("b2"));
    EXPECT_EQ(trace.FrameOf("c2"), 2);
    EXPECT_EQ(trace.FrameOf("d2"), 2);
    EXPECT_FALSE(c.IsDone());
    EXPECT_FALSE(d.IsDone());
}

TEST_F(Routines, DeactivationStopsRoutinesForGood) {
    for (bool viaParent : {false, true}) {
        SCOPED_TRACE(viaParent ? "parent deactivated" : "object deactivated");
        ResetRuntime();
        Trace t;
        auto* parent = GameObject::Create("Parent");
        auto* child = GameObject::Create("Child");
        child->transform()->SetParent(parent->transform());
        auto* h = child->AddComponent<Host>();
        RoutineHandle r = h->StartRoutine(Steps(&t, "s", 100));
        RunFrames(2);
        (viaParent ? parent : child)->SetActive(false);
        // Checked before another frame runs: deactivation ends the routine on the spot, whether it
        // comes from the object or its parent.
        EXPECT_TRUE(r.IsDone());
        RunFrames(2);
        (viaParent ? parent : child)->SetActive(true);
        RunFrames(3);
        // Three more frames after reactivation add no step, so the routine was ended and not
        // suspended.
        EXPECT_EQ(t.events, (std::vector<std::string>{"s0@0", "s1@1", "s2@2"}));
        EXPECT_EQ(World::Get().routines().Count(), 0u);
    }
}

TEST_F(Routines, DestroyingTheBehaviourOrItsObjectStopsItsRoutines) {
    enum class Kill { DestroyBehaviour, DestroyImmediateBehaviour, DestroyObject, DestroyImmediateObject };
    for (Kill kill : {Kill::DestroyBehaviour, Kill::DestroyImmediateBehaviour, Kill::DestroyObject,
                      Kill::DestroyImmediateObject}) {
        // The enum has no printable name, so a failure shows the position of the case in the list,
        // from 0.
        SCOPED_TRACE(static_cast<int>(kill));
        ResetRuntime();
        Trace t;
        auto* g = GameObject::Create("Doomed");
        auto* h = g->AddComponent<Host>();
        RoutineHandle r = h->StartRoutine(Steps(&t, "s", 100));
        RunFrames(1);
        switch (kill) {
        case Kill::DestroyBehaviour: Destroy(h); break;
        case Kill::DestroyImmediateBehaviour: DestroyImmediate(h); break;
        case Kill::DestroyObject: Destroy(g); break;
        case Kill::DestroyImmediateObject: DestroyImmediate(g); break;
        }
        RunFrames(1); // a deferred destroy lands at the end of this frame
        // Counted after that frame and not before it, because with a deferred destroy the routine
        // may still take a step in it.
        const auto seen = t.events.size();
        RunFrames(3);
        EXPECT_EQ(t.events.size(), seen);
        EXPECT_TRUE(r.IsDone());
        EXPECT_EQ(World::Get().routines().Count(), 0u);
    }
}

namespace {
enum class SelfStop { StopRoutine, StopAll, Deactivate, DestroyImmediateObject };

// Ends itself from inside one of its own steps, then reaches its next yield.
Routine StopsItself(Trace* t, Host* host, const RoutineHandle* self, SelfStop how, int atStep) {
    // Has no end of its own, so the routine is over only if the stop request works.
    for (int step = 0;; ++step) {
        t->Mark("step" + std::to_string(step));
        if (step == atStep) {
            switch (how) {
            case SelfStop::StopRoutine: host->StopRoutine(*self); break;
            case SelfStop::StopAll: host->StopAllRoutines(); break;
            case SelfStop::Deactivate: host->gameObject()->SetActive(false); break;
            case SelfStop::DestroyImmediateObject: DestroyImmediate(host->gameObject()); break;
            }
            // host may be gone now; the body only touches its own frame.
            t->Mark("stopped");
        }
        // Still reached after the stop, as the rest of the step runs to its next yield. The
        // coroutine frame must therefore stay alive until here, even if the host was destroyed,
        // and must not be resumed afterwards.
        co_yield NextFrame{};
    }
}

struct SelfStopCase {
    const char* name;
    SelfStop how;
    int atStep; // 0: inside the StartRoutine call
};

class SelfStopping : public ::testing::TestWithParam<SelfStopCase> {};
} // namespace

TEST_P(SelfStopping, EndsAfterItsCurrentStepWithoutTouchingFreedFrames) {
    const SelfStopCase& c = GetParam();
    Trace t;
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    // Declared ahead of the call because the routine receives its address. It is filled when
    // StartRoutine returns, so during step 0 the body would still see an empty handle.
    RoutineHandle handle;
    handle = host->StartRoutine(StopsItself(&t, host, &handle, c.how, c.atStep));
    RunFrames(5);
    const std::string last = "step" + std::to_string(c.atStep);
    EXPECT_TRUE(t.Has(last));
    EXPECT_TRUE(t.Has("stopped"));
    // A later step is enough to prove a failure: with atStep = 2, "step3" would come in frame 3,
    // within the five frames run.
    EXPECT_FALSE(t.Has("step" + std::to_string(c.atStep + 1))) << "the routine stepped again after stopping itself";
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(World::Get().routines().Count(), 0u);
}

// Step 0 runs inside StartRoutine, where the handle is still empty, so stopping by handle is tried
// at step 2 alone. The other ways need just the host and are tried at both steps.
INSTANTIATE_TEST_SUITE_P(
    Routines, SelfStopping,
    ::testing::Values(SelfStopCase{"StopRoutineLaterStep", SelfStop::StopRoutine, 2},
                      SelfStopCase{"StopAllFirstStep", SelfStop::StopAll, 0},
                      SelfStopCase{"StopAllLaterStep", SelfStop::StopAll, 2},
                      SelfStopCase{"DeactivateFirstStep", SelfStop::Deactivate, 0},
                      SelfStopCase{"DeactivateLaterStep", SelfStop::Deactivate, 2},
                      SelfStopCase{"DestroyObjectFirstStep", SelfStop::DestroyImmediateObject, 0},
                      SelfStopCase{"DestroyObjectLaterStep", SelfStop::DestroyImmediateObject, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- failures -----------------------------------------------------------------

namespace {
Routine Throws(Trace* t, int atStep) {
    for (int step = 0;; ++step) {
        // Thrown before the mark, so the step numbered atStep never shows up in the trace.
        if (step == atStep) throw std::runtime_error("routine broke");
        t->Mark("step" + std::to_string(step));
        co_yield NextFrame{};
    }
}
Routine ParentOfThrower(Trace* t) {
    t->Mark("parent");
    // The child marks step0 at once and throws in frame 1, so the exception comes up while the
    // parent is waiting and not during the start.
    co_yield Throws(t, 1);
    t->Mark("parent-after");
}
} // namespace

TEST_F(Routines, ExceptionIsLoggedWithTheObjectAndEndsTheRoutine) {
    struct Case {
        const char* name;
        int atStep;
        bool nested;
    };
    for (const Case& c : {Case{"first step", 0, false}, Case{"later step", 2, false}, Case{"nested", 1, true}}) {
        SCOPED_TRACE(c.name);
        ResetRuntime();
        LogCapture log;
        Trace t, other;
        auto* h = GameObject::Create("Thrower")->AddComponent<Host>();
        // Runs on the same behaviour as the failing routine, so the test also shows that an
        // exception does not stop its siblings.
        RoutineHandle bystander = h->StartRoutine(Steps(&other, "o", 6));
        RoutineHandle r = h->StartRoutine(c.nested ? ParentOfThrower(&t) : Throws(&t, c.atStep));
        // The latest throw comes in frame 2, so each case has failed by now.
        RunFrames(4);
        EXPECT_TRUE(r.IsDone());
        // Exactly one, so the nested case must not report the same exception again for the parent.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "routine broke"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Thrower"));
        // The nested case has atStep = 1 to match the step at which ParentOfThrower lets its child
        // throw.
        EXPECT_FALSE(t.Has("step" + std::to_string(c.atStep)));
        EXPECT_FALSE(t.Has("parent-after"));
        const auto seen = t.events.size();
        // Brings the total to 6 frames, the one in which the bystander ends after its 6 waits.
        RunFrames(2);
        EXPECT_EQ(t.events.size(), seen);
        // Other routines go on.
        EXPECT_EQ(other.FrameOf("o-end"), 6);
        EXPECT_TRUE(bystander.IsDone());
    }
}

TEST_F(Routines, StartOnAnInactiveObjectIsLoggedAndGivesAnEmptyHandle) {
    for (bool viaParent : {false, true}) {
        SCOPED_TRACE(viaParent ? "inactive parent" : "inactive object");
        ResetRuntime();
        LogCapture log;
        Trace t;
        auto* parent = GameObject::Create("Parent");
        auto* child = GameObject::Create("Sleeper");
        child->transform()->SetParent(parent->transform());
        auto* h = child->AddComponent<Host>();
        (viaParent ? parent : child)->SetActive(false);
        // Calling Steps just builds the coroutine. Its body waits for the scheduler to step it, so
        // a refused start leaves the trace empty.
        RoutineHandle r = h->StartRoutine(Steps(&t, "s", 3));
        EXPECT_FALSE(r);
        // An empty handle counts as done, so code that waits for it does not hang.
        EXPECT_TRUE(r.IsDone());
        EXPECT_TRUE(t.events.empty()) << "the body ran";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Sleeper"));
        (viaParent ? parent : child)->SetActive(true);
        // A refused routine is not kept for later: activating the object afterwards must not start
        // it.
        RunFrames(3);
        EXPECT_TRUE(t.events.empty());
        EXPECT_EQ(World::Get().routines().Count(), 0u);
    }
}
