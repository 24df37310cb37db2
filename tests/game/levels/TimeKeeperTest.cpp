// Level and total play time, and the timing events of completions and checkpoints.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/levels/ITimedCheckpoint.h"
#include "game/levels/LevelManager.h"
#include "game/levels/TimeKeeper.h"
#include "game/levels/UserDataController.h"
#include "game/services/Analytics.h"
#include "game/services/RecordingAnalyticsProvider.h"
#include "tests/support/DataFolder.h"

namespace {

using Record = RecordingAnalyticsProvider::Record;
using Call = RecordingAnalyticsProvider::Call;

// Drives TimeKeeper with simulated frames and checks both the times it keeps and the analytics
// events it sends. The fixture registers a recording provider and enters the Keep scene; each test
// then starts the level, advances the clock and reports checkpoints or a completion. Expected
// events are built by Pivot, which stores the value ahead of the parameter name because the
// comparison covers the order of a record's arguments.
Record Pivot(std::string name, std::string param, std::string value) {
    return Record{Call::LogPivotEventWithVars, std::move(name), {std::move(value), std::move(param)}};
}

// A checkpoint as the keeper sees it.
class TimedPoint : public ITimedCheckpoint {
public:
    explicit TimedPoint(std::string name) : _name(std::move(name)) {}
    float triggerTime() const override { return _time; }
    void SetTriggerTime(float value) override { _time = value; }
    std::string timingName() const override { return _name; }

private:
    std::string _name;
    float _time = 0;
};

class TimeKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        analytics = std::make_shared<RecordingAnalyticsProvider>();
        Analytics::analyticsProviders().push_back(analytics);
        // The event names below contain "Keep" because of this scene, so it must be current before
        // a level starts. The callback builds nothing and just reports success.
        ASSERT_TRUE(eng::World::Get().ChangeSceneNow("Keep Export", [](eng::Scene&) { return true; }));
    }

    // Runs frames of 1/4 s, so times are exact.
    static void Advance(float seconds) { eng::World::Get().RunFrames(static_cast<int>(seconds * 4), 0.25f); }

    TimedPoint* MakeCheckpoint(const char* name) { return &points.emplace_back(name); }

    // A deque keeps its elements in place when it grows at the end, so pointers from
    // MakeCheckpoint stay valid as more points are added. A vector could move them.
    std::deque<TimedPoint> points;

    DataFolder data;
    TimeKeeper& keeper = LevelManager::Instance().timeKeeper;
    std::shared_ptr<RecordingAnalyticsProvider> analytics;
};

TEST(DurationTextTest, RoundsUpToWholeMinutesAndShowsNoDays) {
    EXPECT_EQ(TimeKeeper::DurationText(125), "00:03:00");
    EXPECT_EQ(TimeKeeper::DurationText(0), "00:00:00");
    EXPECT_EQ(TimeKeeper::DurationText(3601), "01:01:00");
    EXPECT_EQ(TimeKeeper::DurationText(59.5), "00:01:00");
    // 25 hours and 1 second round up to 25:01, and dropping the full day leaves 01:01.
    EXPECT_EQ(TimeKeeper::DurationText(25 * 3600 + 1), "01:01:00");
}

TEST_F(TimeKeeperTest, AFirstCompletionReportsTheLevelAndTotalTimes) {
    // The stored total must be in place before Load, which picks it up as the base for later
    // additions.
    UserDataController::SetUserLocalPrefsFloat("TotalPlayTime", 3000);
    keeper.Load();
    keeper.DidStartLevel();
    Advance(59.5f);
    keeper.DidCompleteLevel(true);
    EXPECT_FLOAT_EQ(keeper.levelDuration(), 59.5f);
    EXPECT_FLOAT_EQ(UserDataController::GetUserLocalPrefsFloat("TotalPlayTime"), 3059.5f);
    // Events are compared in sending order. The total of 3059.5 s is just under 51 minutes and
    // rounds up to 00:51:00.
    EXPECT_EQ(analytics->records(),
              (std::vector<Record>{Pivot("LevelFirstComplete", "Level", "Keep"),
                                   Pivot("LevelFirstComplete_Keep", "CompleteTime", "00:01:00"),
                                   Pivot("LevelFirstComplete_Keep_TotalTime", "TotalPlayTime", "00:51:00")}));

    // A second completion adds its time but sends nothing.
    analytics->Clear();
    // Starting again measures from zero, so the total grows by 10 s and the earlier 59.5 s is not
    // added twice.
    keeper.DidStartLevel();
    Advance(10);
    keeper.DidCompleteLevel(false);
    EXPECT_FLOAT_EQ(UserDataController::GetUserLocalPrefsFloat("TotalPlayTime"), 3069.5f);
    EXPECT_TRUE(analytics->records().empty());
}

TEST_F(TimeKeeperTest, AResumedLevelContinuesFromItsStoredTime) {
    TimedPoint* c2 = MakeCheckpoint("C2");
    TimedPoint* c3 = MakeCheckpoint("C3");
    keeper.DidStartLevel();
    // Fast-forwarding comes after the start, since it moves the running level time to the stored
    // 300 s and stamps the checkpoint with it.
    keeper.DidFastForwardLevel(c2, 300);
    EXPECT_FLOAT_EQ(c2->triggerTime(), 300);
    EXPECT_FLOAT_EQ(keeper.playTimeSinceLevelStarted(), 300);

    Advance(40);
    // The checkpoint is stamped with level time, 300 + 40 = 340, but the event reports the time
    // since the previous checkpoint: 40 s, shown as one minute.
    keeper.DidTriggerCheckpoint(c3, c2);
    EXPECT_FLOAT_EQ(c3->triggerTime(), 340);
    EXPECT_EQ(analytics->records(), (std::vector<Record>{Pivot("Level_Keep_CP", "CP", "C3"),
                                                         Pivot("Level_Keep_CP_C3", "Time", "00:01:00")}));

    Advance(20);
    keeper.DidCompleteLevel(false);
    // The duration includes the resumed part: 300 + 40 + 20.
    EXPECT_FLOAT_EQ(keeper.levelDuration(), 360);
}

TEST_F(TimeKeeperTest, TheFirstCheckpointOfAStrandReportsNoTime) {
    keeper.DidStartLevel();
    Advance(125);
    keeper.DidTriggerCheckpoint(MakeCheckpoint("C1"), nullptr);
    // With no previous checkpoint there is no interval to report, so zero is sent although 125 s
    // have passed.
    EXPECT_EQ(analytics->records().back(), Pivot("Level_Keep_CP_C1", "Time", "00:00:00"));
    keeper.DidTriggerCheckpoint(nullptr, nullptr); // nothing
    // Both events come from C1; the null checkpoint added none.
    EXPECT_EQ(analytics->records().size(), 2u);
}

TEST_F(TimeKeeperTest, PausedTimeDoesNotCount) {
    keeper.DidStartLevel();
    Advance(10);
    // Level time follows scaled time, so the 400 frames run at scale 0 add nothing to the 10 s
    // already counted.
    eng::Time::SetTimeScale(0);
    Advance(100);
    eng::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(keeper.playTimeSinceLevelStarted(), 10);
}

} // namespace
