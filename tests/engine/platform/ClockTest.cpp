/*
 * Tests the local date and time value, its weekday calculation and ordering, and the replaceable
 * source behind the clock. The source is static state, so the system clock test resets it before
 * reading.
 */
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"

using namespace eng;

namespace {

TEST(Clock, MakeWorksOutTheDayOfTheWeek) {
    struct Case {
        int y, m, d;
        DayOfWeek expected;
    };
    // The dates include leap days, a year's last day and 2000, which is a leap year because it
    // divides by 400.
    for (const Case& c : {Case{1970, 1, 1, DayOfWeek::Thursday}, Case{2000, 1, 1, DayOfWeek::Saturday},
                          Case{2000, 2, 29, DayOfWeek::Tuesday}, Case{2024, 2, 29, DayOfWeek::Thursday},
                          Case{2023, 12, 31, DayOfWeek::Sunday}, Case{2025, 6, 2, DayOfWeek::Monday}})
        EXPECT_EQ(LocalDateTime::Make(c.y, c.m, c.d).dayOfWeek, c.expected) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Clock, LaterDatesCompareGreaterFieldByField) {
    const auto t = LocalDateTime::Make(2024, 5, 10, 12, 30, 0);
    // The earlier date has the larger month, day, hour, minute and second, so this passes only if
    // the year is compared first.
    EXPECT_LT(LocalDateTime::Make(2023, 12, 31, 23, 59, 59), t);
    EXPECT_LT(LocalDateTime::Make(2024, 4, 30, 23), t);
    EXPECT_LT(t, LocalDateTime::Make(2024, 5, 10, 12, 30, 1));
    EXPECT_GT(LocalDateTime::Make(2024, 5, 11), t);
    EXPECT_EQ(LocalDateTime::Make(2024, 5, 10, 12, 30, 0), t);
}

TEST(Clock, FixedAndReplacedSources) {
    const auto fixed = LocalDateTime::Make(2021, 3, 4, 5, 6, 7);
    Clock::SetNow(fixed);
    EXPECT_EQ(Clock::Now(), fixed);
    EXPECT_EQ(Clock::Now(), fixed);

    int second = 0;
    // The source runs once per Now call, so the seconds read 0 and then 1.
    Clock::SetSource([&] { return LocalDateTime::Make(2021, 3, 4, 5, 6, second++); });
    EXPECT_EQ(Clock::Now().second, 0);
    EXPECT_EQ(Clock::Now().second, 1);
}

TEST(Clock, SystemClockGivesAPlausibleLocalTime) {
    Clock::Reset();
    const LocalDateTime now = Clock::Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    // Allows 60 for a leap second.
    EXPECT_LE(now.second, 60);
    EXPECT_LT(now.millisecond, 1000);
    // Both weekdays come from one reading, so midnight passing during the test cannot make them
    // differ.
    EXPECT_EQ(now.dayOfWeek, LocalDateTime::Make(now.year, now.month, now.day).dayOfWeek);
}

} // namespace
