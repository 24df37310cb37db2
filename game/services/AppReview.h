#pragma once
// Asks the store's review service for its rating prompt, at most once in 24
// hours while the limit is on. The moment of the last request is stored as
// 100-nanosecond ticks since 1970-01-01 UTC, in decimal text.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/routine/Routine.h"

namespace eng { class Behaviour; }

class AppReview {
public:
    static constexpr const char* APPREVIEW_SAVED_DATE_KEY = "AppReviewSavedDate";
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 24LL * 3600 * kTicksPerSecond;

    // When set, the once-a-day limit applies; the level select sets it before each call.
    static bool limitOnceADayForDebug;

    // Runs the review routine on the host; debugTesting lets a call through the limit.
    static void RateAndReview(eng::Behaviour& host, bool debugTesting);

    static std::int64_t GetEpochInTicks();
    // Tests fix the current time (ticks since 1970, UTC); null restores the system clock.
    static void SetNowSource(std::function<std::int64_t()> now);

    // The store's page of this application (the argument is not used).
    static void DirectlyAppStorePage(const std::string& appStoreId);
    // The store's web address in front of the page path (a setting).
    static std::string storeWebAddress;

private:
    static eng::Routine ReviewRoutine();
};
