#include <gtest/gtest.h>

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
    EXPECT_EQ(outer.Count(LogLevel::Error), 1u);
    EXPECT_EQ(outer.Count(LogLevel::Warning), 0u);
    EXPECT_TRUE(outer.Contains(LogLevel::Info, "thi"));
}
