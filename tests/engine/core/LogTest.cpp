/*
 * Checks who receives a log entry: the innermost live LogCapture takes it and hides it from the
 * outer one, while a listener hears it as well until removed by its id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace eng;

TEST(Log, CaptureCollectsAndNests) {
    LogCapture outer;
    Log::Error("first");
    {
        LogCapture inner;
        Log::Warning("second");
        EXPECT_EQ(inner.Count(LogLevel::Warning), 1u);
    }
    Log::Info("third");
    // The outer capture resumes once the inner scope closes, so it holds "first" and "third".
    EXPECT_EQ(outer.Count(LogLevel::Error), 1u);
    EXPECT_EQ(outer.Count(LogLevel::Warning), 0u);
    EXPECT_TRUE(outer.Contains(LogLevel::Info, "thi"));
}

TEST(Log, ListenersHearEveryEntryBesideTheCaptureUntilRemoved) {
    std::vector<std::string> heard;
    const int id = Log::AddListener([&](const LogEntry& e) { heard.push_back(e.message); });
    LogCapture capture;
    Log::Warning("one");
    Log::Error("two");
    Log::RemoveListener(id);
    Log::Info("three");
    EXPECT_EQ(heard, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(capture.Entries().size(), 3u);
}
