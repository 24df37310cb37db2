/*
 * Tests a static queue that lets other threads hand work to the main thread. Post may be called
 * from any thread, Drain runs the waiting records on the calling thread, and Install makes the
 * world drain at the start of a frame. The rule behind most cases is that a drain handles just the
 * records waiting when it began, so order is kept and a record that posts more work cannot prolong
 * it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {

// Built to be run under ThreadSanitizer too (the "tsan" preset): the posters
// run while the main thread drains, so the lock is really contended.
TEST(MainThreadQueue, ConcurrentPostsRunExactlyOnceEachThreadInItsOwnOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 400;
    constexpr int kTotal = kThreads * kPerThread;
    const auto mainThread = std::this_thread::get_id();

    // Touched only by the records, that is only on the main thread.
    std::vector<std::vector<int>> seen(kThreads);
    int ran = 0;
    bool offMainThread = false;

    // Counts the eight posters and the main thread, so posting and draining start together.
    std::latch start(kThreads + 1);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kPerThread; ++i)
                MainThreadQueue::Post([&, t, i] {
                    seen[t].push_back(i);
                    ++ran;
                    if (std::this_thread::get_id() != mainThread) offMainThread = true;
                });
        });
    start.arrive_and_wait();
    // The counter grows only inside Drain, so the loop below spins until 3200 records have run. A
    // drain that finds the queue empty adds 0.
    std::size_t drained = 0;
    while (ran < kTotal) drained += MainThreadQueue::Drain();
    for (auto& p : posters) p.join();

    EXPECT_EQ(MainThreadQueue::Drain(), 0u);
    EXPECT_EQ(drained, static_cast<std::size_t>(kTotal));
    EXPECT_EQ(ran, kTotal);
    EXPECT_FALSE(offMainThread);
    // Just the order within one thread is checked; how records of different threads interleave is
    // left open.
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST(MainThreadQueue, RecordsPostedWhileDrainingWaitForTheNextDrain) {
    std::vector<int> order;
    MainThreadQueue::Post([&] {
        order.push_back(1);
        MainThreadQueue::Post([&] { order.push_back(3); });
    });
    MainThreadQueue::Post([&] { order.push_back(2); });
    // The first record posts a third while the drain is running. It is not in this count of 2 and
    // waits as the single pending record.
    EXPECT_EQ(MainThreadQueue::Drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainThreadQueue::pending(), 1u);
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, DrainFromInsideARecordKeepsTheOrder) {
    std::vector<int> order;
    MainThreadQueue::Post([&] {
        order.push_back(1);
        // The nested call runs nothing and returns 0; the second record is left to the outer
        // drain.
        EXPECT_EQ(MainThreadQueue::Drain(), 0u);
    });
    MainThreadQueue::Post([&] { order.push_back(2); });
    MainThreadQueue::Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(MainThreadQueue, ThrowingRecordIsLoggedAndTheRestRun) {
    LogCapture log;
    std::vector<int> order;
    MainThreadQueue::Post([&] { order.push_back(1); });
    MainThreadQueue::Post([] { throw std::runtime_error("lost connection"); });
    MainThreadQueue::Post([&] { order.push_back(3); });
    // The throwing record counts as drained, so the result is 3 although two values were added.
    EXPECT_EQ(MainThreadQueue::Drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "lost connection"));
}

struct SeesQueueResult : Behaviour {
    int* value = nullptr;
    // Starts at -1, a value the queue does not produce, so an update that did not run would be
    // noticed.
    int seenInUpdate = -1;
    void Update() override { seenInUpdate = *value; }
};

TEST(MainThreadQueue, InstalledQueueDrainsAtTheStartOfEachFrame) {
    int value = 0;
    auto* b = GameObject::Create("reader")->AddComponent<SeesQueueResult>();
    b->value = &value;

    // Stays queued through the first frame. After Install it runs ahead of the record that sets 2,
    // so the update still sees 2.
    MainThreadQueue::Post([&] { value = 1; });
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(value, 0) << "nothing drains before Install";

    MainThreadQueue::Install();
    MainThreadQueue::Install();
    EXPECT_TRUE(MainThreadQueue::installed());
    // Joining makes sure that the record is queued before the frame starts. The inner post waits
    // for the following frame; if the second Install had added another drain, this frame would
    // already show 3.
    std::thread([&] { MainThreadQueue::Post([&] { value = 2; MainThreadQueue::Post([&] { value = 3; }); }); }).join();
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(b->seenInUpdate, 2) << "the frame's updates see the drained records; a second Install adds no second drain";
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(b->seenInUpdate, 3);
}

TEST(MainThreadQueue, ResetDropsWaitingRecordsAndTheFrameHook) {
    int ran = 0;
    MainThreadQueue::Install();
    MainThreadQueue::Post([&] { ++ran; });
    MainThreadQueue::Reset();
    EXPECT_FALSE(MainThreadQueue::installed());
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
    // Posting still works after Reset, but no frame hook is left: the frame runs nothing and the
    // manual drain picks up this one record. The record posted before Reset is gone, so the count
    // ends at 1.
    MainThreadQueue::Post([&] { ++ran; });
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(ran, 1);
}

} // namespace
