#pragma once
// The device's local date and time (wall clock, not frame time). Tests fix it
// or replace where it comes from.
#include <compare>
#include <functional>

namespace eng {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    DayOfWeek dayOfWeek = DayOfWeek::Thursday;

    // Later dates compare greater (the day of the week follows from the date).
    auto operator<=>(const LocalDateTime&) const = default;

    // A date and time with its day of the week worked out (proleptic Gregorian).
    static LocalDateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
};

class Clock {
public:
    static LocalDateTime Now();
    // Now() answers this until Reset.
    static void SetNow(const LocalDateTime& now);
    // Now() asks this; null restores the system clock.
    static void SetSource(std::function<LocalDateTime()> source);
    static void Reset();
};

} // namespace eng
