/*
 * Checks how Input turns raw finger reports into the touches of a frame. Reports are queued on the
 * test source, the next World frame applies them, and Input then lists the touches in slot order,
 * each with a phase and a delta against the frame before. A touch starts with Began, goes on as
 * Moved or Stationary, and stays listed for one last frame as Ended or Canceled. Several tests put
 * more than one report for a finger into a single frame, where the order of the reports decides
 * the outcome.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {

// Also the expected deltaTime of a moved touch, so Frame and the assertions must use the same
// value.
constexpr float kDt = 1.0f / 60;

class TouchInput : public ::testing::Test {
protected:
    TestInputSource& in = Input::UseSource<TestInputSource>();
    void Frame() { World::Get().RunFrame(kDt); }

    // Lists the phases in slot order, so that one comparison checks the number of touches, their
    // order and their state. Fingers does the same for the ids.
    static std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> out;
        for (const Touch& t : Input::touches()) out.push_back(t.phase);
        return out;
    }
    static std::vector<int> Fingers() {
        std::vector<int> out;
        for (const Touch& t : Input::touches()) out.push_back(t.fingerId);
        return out;
    }
};

} // namespace

TEST_F(TouchInput, PhasesOverFramesWithDeltas) {
    in.TouchDown(3, {100, 200});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 200));
    // A new touch has no earlier position or time to measure from, so both deltas are zero.
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
    EXPECT_EQ(t.deltaTime, 0.0f);

    // Held without a report: still there, Stationary.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // Two moves in one frame: one Moved touch, delta from last frame's position.
    in.TouchMove(3, {105, 200});
    in.TouchMove(3, {110, 190});
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(110, 190));
    // Measured from (100, 200) straight to (110, 190); the stop at (105, 200) leaves no trace.
    EXPECT_EQ(t.deltaPosition, Vector2(10, -10));
    EXPECT_FLOAT_EQ(t.deltaTime, kDt);

    // A move report to the same place is not a move.
    in.TouchMove(3, {110, 190});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    in.TouchUp(3, {120, 190});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The lift carries its own position, so the last frame can still have movement: 120 - 110 =
    // 10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));

    // Gone the frame after it ended.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchInput, FingersKeepTheirSlotsAndLaterEventsOfUnknownFingersAreIgnored) {
    in.TouchDown(0, {1, 1});
    Frame();
    in.TouchDown(1, {2, 2});
    in.TouchMove(7, {5, 5});   // never went down
    in.TouchUp(8, {5, 5});
    Frame();
    // Reports for fingers 7 and 8 create no touch, because neither had a Began before them.
    EXPECT_EQ(Fingers(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Began}));
    in.TouchUp(0);
    in.TouchMove(1, {3, 3});
    Frame();
    EXPECT_EQ(Fingers(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Moved}));
    Frame();
    // Finger 0 held its slot through its Ended frame. Only now does finger 1 move up to index 0,
    // so an index does not identify a finger across frames.
    EXPECT_EQ(Fingers(), (std::vector<int>{1}));
}

// One touch ends and another begins in the same frame: both are reported,
// the ended one first, whether the new one has a new finger id or reuses it.
TEST_F(TouchInput, EndAndBeginInOneFrameAreBothSeen) {
    struct Case {
        const char* name;
        int newFinger;
    };
    for (const Case& c : {Case{"new id", 1}, Case{"same id reused", 0}}) {
        SCOPED_TRACE(c.name);
        // Clears the touches of the previous case and drops the installed source, which is why the
        // loop works with a new src and not with the fixture's in.
        Input::Reset();
        auto& src = Input::UseSource<TestInputSource>();
        src.TouchDown(0, {10, 10});
        Frame();
        // The lift has to be queued before the new press. With the reused id, the frame then lists
        // two touches that both have finger id 0, and only the phase tells them apart.
        src.TouchUp(0, {12, 10});
        src.TouchDown(c.newFinger, {300, 40});
        Frame();
        ASSERT_EQ(Input::touchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 10));
        EXPECT_EQ(Input::GetTouch(1).fingerId, c.newFinger);
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(1).position, Vector2(300, 40));
        // Even with the same id, the new touch takes no delta from the old one's (12, 10).
        EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 0));
        // Next frame only the new touch is left, held still.
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, c.newFinger);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    }
}

TEST_F(TouchInput, BeginAndEndInOneFrameGiveBothPhases) {
    in.TouchDown(4, {50, 50});
    in.TouchUp(4, {52, 50});
    Frame();
    // One finger fills two slots here, so that a tap shorter than a frame loses neither its start
    // nor its end.
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    // The Ended entry is measured from where the touch began: 52 - 50 = 2.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(2, 0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchInput, BeganAgainWithoutLiftingCancelsTheOldTouch) {
    in.TouchDown(2, {1, 1});
    Frame();
    // PushTouch states the phase directly, here a second Began with no lift between. The old touch
    // is closed as Canceled first, so each Began is still followed by an end.
    in.PushTouch(2, TouchPhase::Began, {9, 9});
    Frame();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Began}));
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(9, 9));
}

TEST_F(TouchInput, CanceledTouchIsReportedOnceThenGone) {
    in.TouchDown(0, {5, 5});
    Frame();
    in.TouchCancel(0);
    Frame();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Canceled}));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchInput, WithoutMultiTouchOnlyTheFirstFingerCounts) {
    Input::SetMultiTouchEnabled(false);
    in.TouchDown(0, {1, 1});
    in.TouchDown(1, {2, 2});
    Frame();
    EXPECT_EQ(Fingers(), (std::vector<int>{0}));
    // Finger 1 is still down when finger 0 lifts, but it does not take over: the list is empty one
    // frame later.
    in.TouchMove(1, {4, 4});
    in.TouchUp(0);
    Frame();
    EXPECT_EQ(Fingers(), (std::vector<int>{0}));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchInput, QuickSecondTapNearTheFirstCountsTwo) {
    in.TouchDown(0, {100, 100});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    in.TouchUp(0);
    Frame();
    Frame();
    // The second press comes a few frames after the first and 5 units away, close enough in time
    // and place to continue the count.
    in.TouchDown(0, {105, 100});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    in.TouchUp(0);
    Frame();
    // 40 frames of 1/60 are about 0.67 seconds. The place is the same as before, so it is the wait
    // alone that restarts the count at 1.
    World::Get().RunFrames(40, kDt);  // more than half a second
    in.TouchDown(0, {105, 100});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(TouchInput, GetTouchOutOfRangeLogsAndGivesDefault) {
    LogCapture log;
    Touch t = Input::GetTouch(0);
    // The default touch also has finger id 0, so a caller cannot tell it from a real finger 0 by
    // the id; the logged error marks the mistake.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "out of range"));
}

TEST_F(TouchInput, ResetForgetsTouchesAndRemovesTheHook) {
    in.TouchDown(0, {1, 1});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Input::Reset();
    EXPECT_EQ(Input::touchCount(), 0);
    // Reset undoes the installation as well as the touches, so a later test or case must install a
    // source again.
    EXPECT_FALSE(Input::installed());
    EXPECT_EQ(Input::source(), nullptr);
    Frame();  // no hook left to run
    EXPECT_EQ(Input::touchCount(), 0);
}
