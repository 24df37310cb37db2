// Touch recording through the hub and its playback, one time-stamp group a frame.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/touch/GameTouch.h"
#include "game/touch/TouchHandler.h"
#include "game/touch/TouchLogger.h"
#include "TouchProbe.h"

namespace {

using eng::GameObject;
using eng::TouchPhase;
using eng::Vector2;

constexpr float kFrame = 1.0f / 60.0f;

class TouchLoggerTest : public ::testing::Test {
protected:
    // The scripted source replaces the real input; the pointer is kept so that tests can feed
    // touches into it.
    void SetUp() override { input = &eng::Input::UseSource<eng::TestInputSource>(); }

    // A hub on the main camera with a non-physical probe that takes every touch.
    void MakeHub(bool record, bool playback) {
        // A test may call this twice. The old hub and its logger go first, but the recording is
        // read through static functions of TouchLogger and outlives them, which lets a second
        // logger play back what the first one recorded.
        if (hubObject) eng::World::Get().DestroyImmediate(hubObject);
        hubObject = GameObject::Create("Main Camera");
        hubObject->SetTag("MainCamera");
        hubObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        auto* cam = hubObject->AddComponent<eng::Camera>();
        cam->orthographic = true;
        hub = hubObject->AddComponent<TouchHandler>();
        logger = hubObject->AddComponent<TouchLogger>();
        // Both flags must be set before the first frame runs, since the logger acts on them there.
        logger->record = record;
        logger->playback = playback;
        probe = GameObject::Create("Probe")->AddComponent<TouchProbe>();
        probe->releaseOnTouchNotTap = false; // keeps its touches when they stop being taps
        hub->RegisterNonPhysicalTouchable(probe);
        // This frame brings the new components to life. With playback on, it also replays the
        // first group of events, so a playback test starts with that group already consumed.
        Frame();
    }
    void Frame() { eng::World::Get().RunFrame(kFrame); }

    eng::TestInputSource* input = nullptr;
    GameObject* hubObject = nullptr;
    TouchHandler* hub = nullptr;
    TouchLogger* logger = nullptr;
    TouchProbe* probe = nullptr;
};

TEST_F(TouchLoggerTest, RecordsEachRoutedEventWithItsGameTime) {
    MakeHub(true, false);
    input->TouchDown(0, Vector2(100.0f, 100.0f));
    Frame();
    const float downTime = eng::Time::time();
    input->TouchMove(0, Vector2(100.0f, 400.0f));
    Frame();
    // The cancel is issued between frames and still passes through the log as an entry of its own.
    hub->CancelTouches();
    const std::vector<LoggedTouch>* log = TouchLogger::recordedStates();
    ASSERT_NE(log, nullptr);
    // Down, move and cancel give at least three entries; the test does not fix the exact number.
    ASSERT_GE(log->size(), 3u);
    EXPECT_EQ(log->front().touch->phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(log->front().timeStamp, downTime);
    EXPECT_EQ(log->front().touch->owner.get(), nullptr) << "cloned before the owner is chosen";
    EXPECT_EQ(log->back().touch->phase, TouchPhase::Canceled) << "a cancel is its own event";
    // By the time of the cancel the probe owns the touch, so this later clone carries the owner
    // that the first entry lacks.
    EXPECT_EQ(log->back().touch->owner.get(), probe->gameObject());
    EXPECT_TRUE(TouchLogger::HasUnsavedEvents());
    EXPECT_EQ(TouchLogger::UnsavedEventCount(), static_cast<int>(log->size()));
    ASSERT_TRUE(logger->SaveEvents().has_value());
    // A second save returns the full set again, so saving does not empty the log.
    EXPECT_EQ(logger->SaveEvents()->touches.size(), log->size());
}

TEST_F(TouchLoggerTest, PlaybackReplaysOneTimeStampGroupAFrameAndWinsOverRecording) {
    MakeHub(true, false);
    input->TouchDown(0, Vector2(100.0f, 100.0f));
    input->TouchDown(1, Vector2(300.0f, 100.0f));
    Frame();
    input->TouchUp(0);
    input->TouchUp(1);
    Frame();
    const std::size_t recorded = TouchLogger::recordedStates()->size();
    // Two downs and two ups make four entries, in two groups of two.
    ASSERT_EQ(recorded, 4u);
    // Playback forms its groups by equal time stamps. Both downs happened in one frame and so
    // share a stamp; without that, the index checks below would not hold.
    ASSERT_EQ((*TouchLogger::recordedStates())[0].timeStamp, (*TouchLogger::recordedStates())[1].timeStamp);

    // A later logger set to both replays the recording, from its first entry, and records nothing.
    MakeHub(true, true);
    // When both flags are set, playback wins and the logger switches its own record flag off.
    // Otherwise the replayed touches would be appended to the list being read.
    EXPECT_FALSE(logger->record);
    EXPECT_EQ(TouchLogger::recordedStates()->size(), recorded);
    EXPECT_EQ(logger->playbackIdx(), 2) << "the first frame replays the group of the two downs";
    EXPECT_NE(hub->GetTouch(0), nullptr);
    EXPECT_NE(hub->GetTouch(1), nullptr);
    Frame();
    // The second group holds the two ups, so the index moves from 2 to 4 and no touch stays live.
    EXPECT_EQ(logger->playbackIdx(), 4);
    EXPECT_EQ(hub->liveTouchCount(), 0);
    Frame();
    // The index now equals the number of entries. Further frames leave it there: playback neither
    // wraps round nor runs past the end.
    EXPECT_EQ(logger->playbackIdx(), 4);
    EXPECT_EQ(TouchLogger::recordedStates()->size(), recorded);
}

TEST_F(TouchLoggerTest, WithoutRecordingNothingIsKept) {
    MakeHub(false, false);
    input->TouchDown(0, Vector2(100.0f, 100.0f));
    Frame();
    // Without recording the result is null and not an empty list, so callers have to test the
    // pointer before using it.
    EXPECT_EQ(TouchLogger::recordedStates(), nullptr);
    EXPECT_FALSE(TouchLogger::HasUnsavedEvents());
    EXPECT_FALSE(logger->SaveEvents().has_value());
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test for the prefix.
    EXPECT_EQ(logger->GetLogScenePath().rfind("Assets/Resources/TouchLogs/", 0), 0u);
}

} // namespace
