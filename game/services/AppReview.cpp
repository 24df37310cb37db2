/*
 * Decides whether a rating request may go out, stores its moment, then runs a routine on the
 * caller's host that asks the review service for its info and launches the prompt with it. The
 * limit flag is read on each call; while it is off, the stored date is neither read nor written.
 * Opening the store page is a separate path that shares none of this state.
 */
#include "game/services/AppReview.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <optional>

#include "engine/core/Reset.h"
#include "engine/platform/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/store/SettingsStore.h"
#include "game/services/ReviewService.h"

bool AppReview::limitOnceADayForDebug = false;
std::string AppReview::storeWebAddress = "https://play.google.com";

namespace {
std::function<std::int64_t()> s_now;
const eng::ResetRegistration s_reset(100, [] {
    s_now = nullptr;
    AppReview::limitOnceADayForDebug = false;
});

// Accepts only text that is a number to its last character: "123x", empty text and a value too
// large for 64 bits all give none.
std::optional<std::int64_t> ParseTicks(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
} // namespace

void AppReview::SetNowSource(std::function<std::int64_t()> now) { s_now = std::move(now); }

std::int64_t AppReview::GetEpochInTicks() {
    if (s_now) return s_now();
    using namespace std::chrono;
    return duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(system_clock::now().time_since_epoch())
        .count();
}

void AppReview::RateAndReview(eng::Behaviour& host, bool debugTesting) {
    if (limitOnceADayForDebug) {
        const std::string stored = eng::SettingsStore::GetString(APPREVIEW_SAVED_DATE_KEY);
        const bool firstTime = stored.empty();
        const std::int64_t now = GetEpochInTicks();
        const auto last = ParseTicks(stored);
        // 23 hours after the last request the difference is 828,000,000,000 ticks, below the
        // 864,000,000,000 of a day, so the call then goes on only with debugTesting.
        bool allowed = last && now - *last >= kTicksPerDay;
        if (!allowed) allowed = debugTesting || firstTime;
        if (!allowed) return;
        // Stored before the routine starts, so a request that the service answers without info
        // still uses up the day.
        eng::SettingsStore::SetString(APPREVIEW_SAVED_DATE_KEY, std::to_string(now));
        eng::SettingsStore::Save();
    }
    host.StartRoutine(ReviewRoutine());
}

eng::Routine AppReview::ReviewRoutine() {
    // The service may answer after this routine has gone; the answers go to shared state.
    struct Progress {
        bool requested = false, launched = false;
        std::optional<ReviewInfo> info;
    };
    auto progress = std::make_shared<Progress>();
    // The service may also answer inside this call; the loop below then ends without waiting a
    // frame.
    IReviewService::Current().RequestReviewFlow([progress](std::optional<ReviewInfo> result, int) {
        progress->info = std::move(result);
        progress->requested = true;
    });
    while (!progress->requested) co_yield eng::NextFrame{};
    if (!progress->info) co_return;
    IReviewService::Current().LaunchReviewFlow(*progress->info, [progress] { progress->launched = true; });
    while (!progress->launched) co_yield eng::NextFrame{};
}

void AppReview::DirectlyAppStorePage(const std::string& /*appStoreId*/) {
    eng::Application::OpenURL(storeWebAddress + "/store/apps/details?id=" + eng::Application::identifier());
}
