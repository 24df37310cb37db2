/*
 * Answers the local time from a replaceable source function, or from the system clock while that
 * function is empty. Setting a fixed time installs a source that returns the same value on each
 * call, so time stands still until it is replaced or reset.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

#include "engine/core/Reset.h"

namespace eng {

namespace {

std::function<LocalDateTime()>& Source() {
    static std::function<LocalDateTime()> source;
    return source;
}

const ResetRegistration s_reset(100, [] { Clock::Reset(); });

LocalDateTime SystemNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    // Before 1970 the remainder is negative: -250 becomes 750, which keeps the field in 0..999.
    t.millisecond = static_cast<int>(ms.count() < 0 ? ms.count() + 1000 : ms.count());
    t.dayOfWeek = static_cast<DayOfWeek>(local.tm_wday);
    return t;
}

} // namespace

LocalDateTime LocalDateTime::Make(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    using namespace std::chrono;
    // The date is used just to find the weekday; the fields are stored as given. 2024, 2, 29 gives
    // weekday code 4, Thursday, as both encodings count from Sunday = 0.
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return {year, month, day, hour, minute, second, millisecond,
            static_cast<DayOfWeek>(weekday{date}.c_encoding())};
}

LocalDateTime Clock::Now() {
    if (auto& source = Source()) return source();
    return SystemNow();
}

void Clock::SetNow(const LocalDateTime& now) {
    Source() = [now] { return now; };
}

void Clock::SetSource(std::function<LocalDateTime()> source) { Source() = std::move(source); }

void Clock::Reset() { Source() = nullptr; }

} // namespace eng
