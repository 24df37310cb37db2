// The analytics facade fans every call out to its providers in list order.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "game/services/Analytics.h"
#include "game/services/RecordingAnalyticsProvider.h"

namespace {

using Call = RecordingAnalyticsProvider::Call;
using Record = RecordingAnalyticsProvider::Record;

// Checks how the static facade passes sessions, events and stops on to its provider list.
// Recording providers are put in that list, the facade is called, and the records are compared,
// including for a provider listed twice and for one that throws in the middle. The list is shared
// static state, so a test that needs providers assigns it before making any call.
class Throwing : public RecordingAnalyticsProvider {
public:
    void LogEvent(const std::string&) override { throw std::runtime_error("provider down"); }
};

TEST(AnalyticsTest, WithoutProvidersNothingHappens) {
    EXPECT_TRUE(Analytics::analyticsProviders().empty());
    Analytics::LogEvent("PlayingLevel_Keep");
    Analytics::LogPivotEventWithVars("Level_Keep_CP", "CP", "C2");
    Analytics::StartAnalyticsForVelmora("player");
    Analytics::Stop();
}

TEST(AnalyticsTest, EveryProviderHearsEveryCallInListOrder) {
    auto first = std::make_shared<RecordingAnalyticsProvider>();
    auto second = std::make_shared<RecordingAnalyticsProvider>();
    // The same provider stands at both ends of the list, which shows that entries are told by
    // position and not by identity.
    Analytics::analyticsProviders() = {first, second, first}; // never de-duplicated

    Analytics::StartAnalyticsForVelmora("p-17");
    Analytics::LogEvent("PlayingLevel_Keep");
    Analytics::LogPivotEventWithVars("Level_Crush_CP", "CP", "cp-1.b");
    Analytics::Stop();

    // A pivot event is recorded with its value before its variable name, the reverse of the order
    // in which the facade takes them.
    const std::vector<Record> once = {
        {Call::StartSession, "p-17", {}},
        {Call::LogEvent, "PlayingLevel_Keep", {}},
        {Call::LogPivotEventWithVars, "Level_Crush_CP", {"cp-1.b", "CP"}},
        {Call::Stop, "", {}},
    };
    EXPECT_EQ(second->records(), once);
    ASSERT_EQ(first->records().size(), 8u); // listed twice, so told twice
    // Four calls to a provider listed twice give eight records. The first two are both the session
    // start, so one call runs through the entire list before the next begins.
    EXPECT_EQ(first->records()[0], once[0]);
    EXPECT_EQ(first->records()[1], once[0]);
    // EventNames covers plain and pivot events alike but leaves out session starts and stops.
    EXPECT_EQ(first->EventNames(), (std::vector<std::string>{"PlayingLevel_Keep", "PlayingLevel_Keep",
                                                             "Level_Crush_CP", "Level_Crush_CP"}));
}

TEST(AnalyticsTest, AProviderThatThrowsIsLoggedAndTheOnesAfterItAreStillTold) {
    auto before = std::make_shared<RecordingAnalyticsProvider>();
    auto after = std::make_shared<RecordingAnalyticsProvider>();
    // The throwing provider sits between two good ones, so the test sees both that earlier ones
    // were told and that the loop carries on.
    Analytics::analyticsProviders() = {before, std::make_shared<Throwing>(), after};
    // The capture has to exist before the call whose error it is to hold.
    eng::LogCapture log;
    EXPECT_NO_THROW(Analytics::LogEvent("SocialShared"));
    EXPECT_EQ(before->EventNames(), (std::vector<std::string>{"SocialShared"}));
    EXPECT_EQ(after->EventNames(), (std::vector<std::string>{"SocialShared"}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "provider down"));
}

TEST(AnalyticsTest, TheProviderListStartsEmptyInEveryTest) {
    Analytics::analyticsProviders().push_back(std::make_shared<RecordingAnalyticsProvider>());
    // Resetting the runtime empties the static provider list, so a provider added by one test need
    // not reach the next.
    eng::ResetRuntime();
    EXPECT_TRUE(Analytics::analyticsProviders().empty());
}

} // namespace
