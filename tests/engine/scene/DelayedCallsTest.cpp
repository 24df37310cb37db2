// Delayed calls by name: when they run, what cancels them, and bad names.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/DelayedCalls.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace {

struct TestBell : eng::Behaviour {
    int rings = 0;
    int chimes = 0;

    void Ring() { ++rings; }
    eng::Routine Chime() {
        ++chimes;
        co_yield eng::NextFrame{};
        ++chimes;
    }

    // Invoke finds its method by the string given here, so these names must match the ones the
    // tests pass. Chime returns a Routine, so when it comes due it is started as one and not
    // merely called.
    static void Reflect(eng::TypeBuilder<TestBell>& t) {
        t.Base<eng::Behaviour>().Target("Ring", &TestBell::Ring).Target("Chime", &TestBell::Chime);
    }
};

constexpr float kFrame = 0.25f;

// Runs one frame before handing the bell back, so that frame is over before a test queues its
// calls and takes no part in their delays.
TestBell* NewBell() {
    auto* bell = eng::GameObject::Create("Bell")->AddComponent<TestBell>();
    eng::World::Get().RunFrame(kFrame);
    return bell;
}

TEST(DelayedCallsTest, ATargetRunsOnceItsDelayHasPassedAndRoutinesAreStartedThen) {
    TestBell* bell = NewBell();
    eng::DelayedCalls::Invoke(*bell, "Ring", 0.5f);
    eng::DelayedCalls::Invoke(*bell, "Chime", 0.5f);
    EXPECT_TRUE(eng::DelayedCalls::IsInvoking(*bell, "Ring"));
    // 0.5 s at 0.25 s a frame: this frame reaches 0.25 and nothing rings, the next reaches 0.5 and
    // the call is due.
    eng::World::Get().RunFrame(kFrame);
    EXPECT_EQ(bell->rings, 0);
    eng::World::Get().RunFrame(kFrame);
    EXPECT_EQ(bell->rings, 1);
    EXPECT_EQ(bell->chimes, 1);
    EXPECT_FALSE(eng::DelayedCalls::IsInvoking(*bell, "Ring"));
    eng::World::Get().RunFrames(3, kFrame);
    EXPECT_EQ(bell->rings, 1);
    // The first chime came with the start of the routine, the second one frame later, past its
    // NextFrame.
    EXPECT_EQ(bell->chimes, 2);
}

TEST(DelayedCallsTest, CancellingByNameDropsOnlyThatNameAndCancellingAllDropsEvery) {
    TestBell* bell = NewBell();
    eng::DelayedCalls::Invoke(*bell, "Ring", 0.25f);
    eng::DelayedCalls::Invoke(*bell, "Ring", 0.5f);
    eng::DelayedCalls::Invoke(*bell, "Chime", 0.25f);
    eng::DelayedCalls::Cancel(*bell, "Ring");
    EXPECT_FALSE(eng::DelayedCalls::IsInvoking(*bell, "Ring"));
    EXPECT_TRUE(eng::DelayedCalls::IsInvoking(*bell, "Chime"));
    eng::World::Get().RunFrames(3, kFrame);
    EXPECT_EQ(bell->rings, 0);
    // The surviving Chime is due in the first of the three frames and takes its second step in the
    // next one.
    EXPECT_EQ(bell->chimes, 2);

    eng::DelayedCalls::Invoke(*bell, "Ring", 0.25f);
    eng::DelayedCalls::Invoke(*bell, "Chime", 0.25f);
    eng::DelayedCalls::CancelAll(*bell);
    eng::World::Get().RunFrames(3, kFrame);
    EXPECT_EQ(bell->rings, 0);
    // Still the two chimes from the first half, so the cancelled call added none.
    EXPECT_EQ(bell->chimes, 2);
}

TEST(DelayedCallsTest, AnUnknownNameIsLoggedAndNothingIsPending) {
    TestBell* bell = NewBell();
    eng::LogCapture log;
    eng::DelayedCalls::Invoke(*bell, "Toll", 0.25f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no action target 'Toll'"));
    EXPECT_FALSE(eng::DelayedCalls::IsInvoking(*bell, "Toll"));
}

TEST(DelayedCallsTest, DeactivatingTheObjectDropsItsPendingCalls) {
    TestBell* bell = NewBell();
    eng::DelayedCalls::Invoke(*bell, "Ring", 0.25f);
    bell->gameObject()->SetActive(false);
    eng::World::Get().RunFrames(2, kFrame);
    // Switching back on and running past the delay shows that the call was dropped, not just
    // paused.
    bell->gameObject()->SetActive(true);
    eng::World::Get().RunFrames(2, kFrame);
    EXPECT_EQ(bell->rings, 0);
    EXPECT_FALSE(eng::DelayedCalls::IsInvoking(*bell, "Ring"));
}

} // namespace

ENG_REGISTER_TYPE(TestBell);
