// Messages handed to the logger from several threads at once: each is kept
// once, whole, and in the order of its time stamp. This program also runs
// under ThreadSanitizer (scripts/test.sh), which fails on any data race.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "game/core/D.h"

namespace {

TEST(LoggerThreadsTest, MessagesFromSeveralThreadsAreEachKeptOnceInTimeOrder) {
    constexpr int kThreads = 4, kEach = 200;
    const std::size_t before = D::logs().size();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                D::HandleMessageReceived("t" + std::to_string(t) + "-" + std::to_string(i), "", D::LogType::Log);
        });
    // The main thread reads while they write.
    std::size_t seen = 0;
    for (int i = 0; i < 50; ++i) seen = std::max(seen, D::logs().size());
    for (auto& th : threads) th.join();

    const std::vector<D::LogItem> logs = D::logs();
    ASSERT_EQ(logs.size(), before + kThreads * kEach);
    EXPECT_LE(seen, logs.size());
    std::vector<int> next(kThreads, 0);
    for (std::size_t k = before + 1; k < logs.size(); ++k) EXPECT_LE(logs[k - 1].time, logs[k].time) << k;
    for (std::size_t k = before; k < logs.size(); ++k) {
        const std::string& m = logs[k].message;
        const int t = m[1] - '0';
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(m, "t" + std::to_string(t) + "-" + std::to_string(next[t]++)); // each thread's in its own order
    }
}

} // namespace
