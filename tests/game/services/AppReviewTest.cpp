// The review prompt: at most once a day while the limit is on.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/services/AppReview.h"
#include "game/services/ReviewService.h"

namespace {

// Checks when the review prompt is requested and when its date is stored, using a recording review
// service and a clock counted in ticks. Each test goes through Ask, which copies the fixture's
// limit into the static switch, makes the request on a host behaviour and runs two frames before
// anything is checked. The date of the last request lives in the settings store as decimal text,
// and the next request is measured against it.
class Host : public eng::Behaviour {};

class AppReviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        IReviewService::Set(review);
        // The source reads the member each time, so adding hours to now is enough to move the
        // clock.
        AppReview::SetNowSource([this] { return now; });
        host = eng::GameObject::Create("LevelSelect")->AddComponent<Host>();
    }
    void Ask(bool debugTesting = false) {
        // The switch is static, so it is set again before each request and a test only changes the
        // member.
        AppReview::limitOnceADayForDebug = limit;
        AppReview::RateAndReview(*host, debugTesting);
        eng::World::Get().RunFrames(2);
    }
    static std::string Stored() { return eng::SettingsStore::GetString(AppReview::APPREVIEW_SAVED_DATE_KEY); }

    static constexpr std::int64_t kHour = 3600 * AppReview::kTicksPerSecond;
    std::shared_ptr<RecordingReviewService> review = std::make_shared<RecordingReviewService>();
    std::int64_t now = 17'000'000 * AppReview::kTicksPerSecond;
    bool limit = true;
    Host* host = nullptr;
};

TEST_F(AppReviewTest, OnceInTwentyFourHours) {
    const std::int64_t first = now;
    Ask(); // the first call ever
    EXPECT_EQ(review->requests(), 1);
    EXPECT_EQ(review->launches(), 1);
    EXPECT_EQ(Stored(), std::to_string(first));

    // After 23 hours the request is refused and the stored date stays as it was. Had the refusal
    // refreshed it, the request at 24 hours would be refused as well. Exactly 24 hours is already
    // enough.
    now = first + 23 * kHour;
    Ask();
    EXPECT_EQ(review->requests(), 1);
    EXPECT_EQ(Stored(), std::to_string(first));

    now = first + 24 * kHour;
    Ask();
    EXPECT_EQ(review->requests(), 2);
    EXPECT_EQ(Stored(), std::to_string(now));
}

TEST_F(AppReviewTest, DebugTestingPassesTheLimitAndRefreshesTheDate) {
    Ask(true);
    // One hour is well inside the limit, so only the debug argument can let the second request
    // through.
    now += kHour;
    Ask(true);
    EXPECT_EQ(review->requests(), 2);
    EXPECT_EQ(Stored(), std::to_string(now));
}

TEST_F(AppReviewTest, WithoutTheLimitEveryCallAsksAndTheDateStaysAlone) {
    limit = false;
    Ask();
    Ask();
    EXPECT_EQ(review->requests(), 2);
    // With the limit off the date is neither consulted nor written.
    EXPECT_FALSE(eng::SettingsStore::HasKey(AppReview::APPREVIEW_SAVED_DATE_KEY));
}

TEST_F(AppReviewTest, AStoredDateThatIsNotANumberBlocksUntilDebugTesting) {
    // Text that can't be read as a number counts as a refusal and not as a first run. The debug
    // request then overwrites it with a valid date.
    eng::SettingsStore::SetString(AppReview::APPREVIEW_SAVED_DATE_KEY, "yesterday");
    Ask();
    EXPECT_EQ(review->requests(), 0);
    Ask(true);
    EXPECT_EQ(review->requests(), 1);
    EXPECT_EQ(Stored(), std::to_string(now));
}

TEST_F(AppReviewTest, AnErrorFromTheServiceEndsWithoutLaunching) {
    // The service is asked first and launched second, so an error in the first step leaves one
    // request and no launch. The date is stored all the same.
    review->requestError = -2;
    Ask();
    EXPECT_EQ(review->requests(), 1);
    EXPECT_EQ(review->launches(), 0);
    EXPECT_EQ(Stored(), std::to_string(now)); // not rolled back
}

TEST(AppReviewTicksTest, TicksCountFrom1970InHundredNanoseconds) {
    // This reads the real clock, so the test can only bound the result. A wrong unit or starting
    // year would fall far outside the bounds.
    const std::int64_t ticks = AppReview::GetEpochInTicks();
    // 2020-01-01 and 2100-01-01 in ticks.
    EXPECT_GT(ticks, 1'577'836'800LL * AppReview::kTicksPerSecond);
    EXPECT_LT(ticks, 4'102'444'800LL * AppReview::kTicksPerSecond);
}

} // namespace
