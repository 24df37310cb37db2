// The engine analytics and attribution providers behind the facade, the one
// services initialiser, and the attribution retention events on a fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsEvent.h"
#include "game/services/AnalyticsProviders.h"
#include "game/services/AttributionInAppEvents.h"
#include "game/services/AttributionSdk.h"
#include "game/services/CorvaneServiceInitialiser.h"
#include "game/services/EngineAnalytics.h"
#include "game/services/RecordingAnalyticsProvider.h"
#include "game/services/ScriptedOnlineServices.h"

namespace {

// Runs the analytics facade, the services initialiser and the attribution events against recording
// doubles and compares the lines those doubles wrote. The first fixture installs scripted online
// services that hold back their answer, then adds an Analytics component; a test starts a session,
// calls Ready and logs through the static facade. That order matters, because an event logged
// before the services are ready is dropped. The retention tests further down need no online
// services: they drive the attribution object through frames and a clock read from the fixture,
// while the settings store carries its counters from one simulated launch to the next.
class AnalyticsProvidersTest : public ::testing::Test {
protected:
    void SetUp() override {
        online = std::make_shared<ScriptedOnlineServices>();
        // With this off, initialisation stays pending until FinishInitialisation is called, which
        // gives a test room to act while the services are not ready.
        online->answerAtOnce = false;
        OnlineServices::Set(online);
        engine = std::make_shared<RecordingEngineAnalytics>("");
        EngineAnalytics::Set(engine);
        attribution = std::make_shared<RecordingAttributionSdk>();
        AttributionSdk::Set(attribution);
        // Added last, once all three doubles are installed, so code that runs from here on finds
        // them.
        eng::GameObject::Create("Analytics")->AddComponent<Analytics>();
    }
    static void Frames(int n) { eng::World::Get().RunFrames(n, 1.0f / 60); }
    // The frame has to come first: it lets the initialiser ask for initialisation, and only then
    // is there a request for FinishInitialisation to answer.
    void Ready() {
        Frames(1); // the initialiser's start
        online->FinishInitialisation();
    }

    std::shared_ptr<ScriptedOnlineServices> online;
    std::shared_ptr<RecordingEngineAnalytics> engine;
    std::shared_ptr<RecordingAttributionSdk> attribution;
};

TEST_F(AnalyticsProvidersTest, EventsBeforeTheServicesAreReadyAreDroppedAndAfterArriveWithFixedNames) {
    Analytics::StartAnalyticsForVelmora("p-1");
    Analytics::LogEvent("PlayingLevel_Keep");
    Ready();
    Analytics::LogEvent("PlayingLevel_Keep");
    Analytics::LogPivotEventWithVars("Level_Crush_CP", "CP", "cp-1.b");
    Analytics::LogPivotEventWithVars("Level_Crush_CP_cp-1.b", "Time", "12");
    // Only one playingLevel_Keep arrives, since the one logged before Ready is lost and not
    // queued. Event and parameter names get a lower-case first letter, so "CP" becomes "cP", and
    // in the event name "-" and "." turn into "_": "Level_Crush_CP_cp-1.b" is sent as
    // "level_Crush_CP_cp_1_b". Parameter values pass unchanged, so "cp-1.b" stays as it is.
    EXPECT_EQ(engine->lines(), (std::vector<std::string>{
                                   R"({"externalUserId":"p-1"})",
                                   R"({"dataCollection":true})",
                                   R"({"event":"playingLevel_Keep"})",
                                   R"({"event":"level_Crush_CP","parameters":{"cP":"cp-1.b"}})",
                                   R"({"event":"level_Crush_CP_cp_1_b","parameters":{"time":"12"}})",
                               }));
}

TEST_F(AnalyticsProvidersTest, ASecondAnalyticsComponentDoesNotDoubleEvents) {
    eng::GameObject::Create("Analytics2")->AddComponent<Analytics>();
    // The provider list is shared by all Analytics components, and two of them still leave just
    // two entries in it.
    EXPECT_EQ(Analytics::analyticsProviders().size(), 2u);
    Analytics::StartAnalyticsForVelmora("p-1");
    Ready();
    Analytics::LogEvent("SocialShared");
    EXPECT_EQ(engine->lines().back(), R"({"event":"socialShared"})");
    // The check on the last line alone would also pass if the event had been sent twice, so the
    // copies are counted too.
    EXPECT_EQ(std::count(engine->lines().begin(), engine->lines().end(), R"({"event":"socialShared"})"), 1);
}

// Two sessions begin before the services are ready and one after. Both early ids are recorded but
// data collection is switched on once for the pair; the late id p-2 brings its own id line and its
// own data collection line.
TEST_F(AnalyticsProvidersTest, SessionsShareOneInitialiserAndANewIdIsPassedOnWithoutASecondInit) {
    Analytics::StartAnalyticsForVelmora("");
    Analytics::StartAnalyticsForVelmora("p-1");
    Frames(1);
    // Two sessions were started before this frame, yet they wait on the same initialiser.
    EXPECT_EQ(eng::FindObjectsOfType<CorvaneServiceInitialiser>().size(), 1u);
    online->FinishInitialisation();
    Analytics::StartAnalyticsForVelmora("p-2");
    EXPECT_EQ(engine->lines(), (std::vector<std::string>{R"({"externalUserId":""})", R"({"externalUserId":"p-1"})",
                                                         R"({"dataCollection":true})", R"({"externalUserId":"p-2"})",
                                                         R"({"dataCollection":true})"}));
    // The empty id left attribution alone; p-1 started it once, p-2 only renamed the user.
    EXPECT_EQ(attribution->inits(), 1);
    EXPECT_EQ(attribution->lines().back(), R"({"customerUserId":"p-2"})");
    EXPECT_TRUE(AttributionInAppEvents::IsValid());
}

TEST_F(AnalyticsProvidersTest, TheInitialiserCompletesEvenWhenInitialisationThrows) {
    struct Throwing : ScriptedOnlineServices {
        // Throws without ever calling the callback it was given, so completion can't come from the
        // services and has to come from the initialiser handling the exception.
        void Initialise(std::function<void()>) override { throw std::runtime_error("no network"); }
    };
    // Replaces the services from SetUp before the initialiser gets its first frame, which is when
    // it calls Initialise.
    OnlineServices::Set(std::make_shared<Throwing>());
    auto* initialiser = eng::GameObject::Create("Init")->AddComponent<CorvaneServiceInitialiser>();
    std::vector<int> order;
    // Callbacks given before completion are held and then run in the order they were added. The
    // third one below is given after completion and runs inside the call itself, with no further
    // frame.
    initialiser->ReturnWhenReady([&] { order.push_back(1); });
    initialiser->ReturnWhenReady([&] { order.push_back(2); });
    Frames(1);
    EXPECT_TRUE(initialiser->Completed());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    initialiser->ReturnWhenReady([&] { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Covers the route by which data names a method as text: the type is looked up by its name, the
// target by its name, and the call is made through the type information. No event name is passed
// anywhere, so "Bell_Rung" can only come from the game object.
TEST(AnalyticsEventTest, LevelDataBindsSendEventByNameAndItLogsTheObjectsName) {
    auto recording = std::make_shared<RecordingAnalyticsProvider>();
    // Assigning the list replaces whatever it held, so the recording provider is the only one
    // told.
    Analytics::analyticsProviders() = {recording};
    auto* event = eng::GameObject::Create("Bell_Rung")->AddComponent<AnalyticsEvent>();
    const eng::TypeInfo* type = eng::TypeRegistry::Find("AnalyticsEvent");
    ASSERT_NE(type, nullptr);
    const eng::TargetInfo* target = type->FindTarget("SendEvent");
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->returnsRoutine); // nothing to wait for
    target->invoke(event);
    EXPECT_EQ(recording->EventNames(), std::vector<std::string>{"Bell_Rung"});
}

// ---- the retention events -----------------------------------------------------------

class RetentionTest : public ::testing::Test {
protected:
    static constexpr double kDay = AttributionInAppEvents::kDay;
    // 2026-03-10 12:00 UTC
    static constexpr double kStart = 1773144000.0;

    void SetUp() override {
        sdk = std::make_shared<RecordingAttributionSdk>();
        AttributionSdk::Set(sdk);
        // The clock reads the member on each call, so a test changes the date by assigning to now
        // and needn't install a new clock.
        AttributionInAppEvents::SetClock([this] { return now; });
    }
    // One launch of the game at `at`: set up, then lose focus (the counters are saved).
    std::vector<std::string> Launch(double at) {
        now = at;
        // The recording SDK lives through the whole test and its lines pile up. Remembering the
        // size first lets the method return only what this launch sent.
        const std::size_t before = sdk->lines().size();
        auto* events = AttributionInAppEvents::CreateGameObject();
        eng::World::Get().RunFrame(1.0f / 60);
        events->OnApplicationFocus(false);
        // The object is destroyed and one more frame is run, so the next launch starts with an
        // object of its own and knows the past only through the settings store.
        eng::Destroy(events->gameObject());
        eng::World::Get().RunFrame(1.0f / 60);
        return {sdk->lines().begin() + before, sdk->lines().end()};
    }
    double now = kStart;
    std::shared_ptr<RecordingAttributionSdk> sdk;
};

// The count goes up by one when a launch falls on the UTC day after the stored one, stays put on
// the same day and drops to 0 after a longer gap. D3_regular goes out when it reaches 3 and
// D7_regular when it reaches 7.
TEST_F(RetentionTest, RegularDaysCountConsecutiveUtcDaysAndResetAfterAGap) {
    struct Day {
        double at;
        int count;
        std::vector<std::string> sent;
    };
    const std::string d3 = R"({"event":"D3_regular"})", d7 = R"({"event":"D7_regular"})";
    // The rows form one history, each building on the count and date the row before it stored, so
    // they can't be reordered or run alone. The second row is at 14:00 UTC, still the same day,
    // and leaves the count at 1.
    const Day days[] = {
        {kStart, 1, {}},                         // first run: counts from yesterday
        {kStart + 2 * 3600, 1, {}},              // the same day again
        {kStart + kDay, 2, {}},
        {kStart + 2 * kDay, 3, {d3}},
        {kStart + 3 * kDay, 4, {}},
        {kStart + 4 * kDay, 5, {}},
        {kStart + 5 * kDay, 6, {}},
        {kStart + 6 * kDay, 7, {d7}},
        {kStart + 7 * kDay, 8, {}},              // nothing more after seven
        {kStart + 10 * kDay, 0, {}},             // a gap: counted anew from 0
        {kStart + 11 * kDay, 1, {}},
        {kStart + 12 * kDay, 2, {}},
        {kStart + 13 * kDay, 3, {d3}},           // the fourth day after the gap
    };
    for (const Day& d : days) {
        // The streamed value is the offset in days from the first launch, which tells a failing
        // row apart from the others.
        EXPECT_EQ(Launch(d.at), d.sent) << (d.at - kStart) / kDay;
        EXPECT_EQ(eng::SettingsStore::GetInt("af_regularDaysCount"), d.count) << (d.at - kStart) / kDay;
    }
    // The last row is 13 days after 10 March, so the stored date is that of the latest launch.
    EXPECT_EQ(eng::SettingsStore::GetString("af_regularDays"), "03/23/2026");
}

TEST_F(RetentionTest, CumulativeMarksResumeFromTheStoredMinutesAndStopAtSixty) {
    // The total is kept in seconds and has to be stored before the object is created. Starting
    // from four minutes makes the 5 minute mark the first one due.
    eng::SettingsStore::SetFloat("af_cumulativeSessionTime", 4 * 60);
    auto* events = AttributionInAppEvents::CreateGameObject();
    // 4 * 61 * 60 frames of a quarter second are 61 minutes, which takes the total from 4 to about
    // 65 minutes and so past the last mark.
    eng::World::Get().RunFrames(4 * 61 * 60, 0.25f); // a little over an hour
    std::vector<std::string> marks;
    // Other events, such as the daily engagement one, go to the same SDK, so the marks are picked
    // out by their prefix.
    for (const auto& line : sdk->lines())
        if (line.find("Cumulative_session_time_") != std::string::npos) marks.push_back(line);
    std::vector<std::string> expected;
    // The marks are five minutes apart up to 30 and ten apart from there to 60.
    for (int m : {5, 10, 15, 20, 25, 30, 40, 50, 60})
        expected.push_back(R"({"event":"Cumulative_session_time_)" + std::to_string(m) + R"(mins"})");
    EXPECT_EQ(marks, expected);
    events->OnApplicationFocus(false);
    // Past 60 whole minutes the stored total is left as it was.
    EXPECT_FLOAT_EQ(eng::SettingsStore::GetFloat("af_cumulativeSessionTime"), 4 * 60);
}

TEST_F(RetentionTest, OneEngagementEventPerDayAfterAMinuteOfPlay) {
    auto* events = AttributionInAppEvents::CreateGameObject();
    (void)events;
    auto engagements = [&] {
        return std::count(sdk->lines().begin(), sdk->lines().end(), R"({"event":"Game_engagement_day"})");
    };
    // Four frames of 0.25 s make one second. A quarter is exact in floating point, so the sums
    // stay exact close to the 60 second limit.
    auto seconds = [](int n) { eng::World::Get().RunFrames(4 * n, 0.25f); };
    seconds(59);
    EXPECT_EQ(engagements(), 0);
    // Brings the played time from 59 to 61 seconds, across the minute.
    seconds(2);
    EXPECT_EQ(engagements(), 1);
    seconds(120);
    EXPECT_EQ(engagements(), 1); // the same day
    // Moves only the date. Play time still comes from the frames that follow.
    now += kDay;
    seconds(60);
    EXPECT_EQ(engagements(), 2);
}

TEST(RetentionDates, StoredDatesReadBackAndBadOnesAreRefused) {
    EXPECT_EQ(AttributionInAppEvents::FormatDate(1773144000.0), "03/10/2026");
    // Formatting drops the time of day, so the noon stamp above reads back as midnight UTC, 43200
    // seconds earlier.
    EXPECT_EQ(AttributionInAppEvents::ParseDate("03/10/2026"), 1773100800.0);
    // Each text breaks a different rule: empty, a one-digit month, month 13, a day February
    // doesn't have, the wrong separator, and a character after a complete date.
    for (const char* bad : {"", "3/10/2026", "13/01/2026", "02/30/2026", "03-10-2026", "03/10/2026x"})
        EXPECT_FALSE(AttributionInAppEvents::ParseDate(bad).has_value()) << bad;
}

} // namespace
