/*
 * Checks the text format that replays input: lines name a frame, counted from 1, and an event in
 * it. Parsing happens up front, where a malformed line is logged with its source name and line
 * number, counted and skipped, so the good lines still play. After that each Poll hands out the
 * events of the next frame, whether called by a World frame through Input or directly by the test.
 * Format writes a frame back as text that must parse to the same events.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayInputSource.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {
void Frame() { World::Get().RunFrame(1.0f / 60); }
} // namespace

TEST(ReplayInput, FileDrivesTheFramesItNamesAndSkipsMalformedLines) {
    LogCapture log;
    const std::string path = std::string(TEST_FIXTURES_DIR) + "/tap_and_back.replay";
    auto owned = ReplayInputSource::FromFile(path);
    // Taken before the owning pointer is moved into Input below, since the test still asks the
    // replay whether it has finished.
    ReplayInputSource& replay = *owned;
    EXPECT_EQ(replay.eventCount(), 10);
    EXPECT_EQ(replay.malformedLineCount(), 2);
    EXPECT_EQ(replay.lastFrame(), 5);
    // Each malformed line is reported with its line number.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tap_and_back.replay:11:"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sideways"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tap_and_back.replay:13:"));
    // One error per malformed line, matching the count of 2 above.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    Input::SetSource(std::move(owned));

    Frame();  // 1
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    Frame();  // 2
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // A move of (4, 3) from (100, 200), so the finger is now at (104, 203).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 3));
    Frame();  // 3
    ASSERT_EQ(Input::touchCount(), 2);
    // The lifted finger keeps slot 0 for its Ended frame, which puts the new finger 1 in slot 1.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    Frame();  // 4
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.1f);
    // Frame 5 still has events, so the replay counts as finished only once that frame has been
    // played.
    EXPECT_FALSE(replay.finished());
    Frame();  // 5: the bad touch line is gone, the key line is not
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(replay.finished());
    Frame();
    // Frame 6 lies past the end: no more events come, and the pointer keeps its last position.
    EXPECT_EQ(Input::mousePosition(), Vector3(12, 20, 0));
}

TEST(ReplayInput, EachKindOfMistakeIsReportedAndSkipped) {
    const char* bad[] = {
        "touch 0 began 1 1",              // no frame
        "frame x touch 0 began 1 1",      // frame not a number
        "frame 0 touch 0 began 1 1",      // frames count from 1
        "frame 1 touch a began 1 1",      // finger not a number
        "frame 1 touch 0 began 1",        // missing y
        "frame 1 touch 0 began 1 y",      // y not a number
        "frame 1 mouse 1 2",              // missing mask
        "frame 1 mouse 1 2 -1",           // negative mask
        "frame 1 key press Escape",       // not down/up
        "frame 1 key down Hyper",         // unknown key
        "frame 1 wheel",                  // missing delta
        "frame 1 wheel 1 2 3",            // too many values
        "frame 1 jump",                   // unknown event
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        LogCapture log;
        std::string text = std::string("# header\n\nframe 1 key down Space\n") + line + "\n";
        auto replay = ReplayInputSource::FromText(text, "t");
        EXPECT_EQ(replay->eventCount(), 1);
        EXPECT_EQ(replay->malformedLineCount(), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "t:4:"));
    }
}

TEST(ReplayInput, WheelLinesOfOneFrameThatAddUpBeyondAnyNumberAreRefused) {
    LogCapture log;
    // 3e38 + 3e38 is beyond the largest float, about 3.4e38, and would become infinity. The second
    // line is therefore refused as malformed, the first keeps its value, and the wheel line of
    // frame 2 is unaffected, leaving 2 events.
    auto replay = ReplayInputSource::FromText("frame 1 wheel 3e38\nframe 1 wheel 3e38\nframe 2 wheel 1\n", "t");
    EXPECT_EQ(replay->eventCount(), 2);
    EXPECT_EQ(replay->malformedLineCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "t:2:"));
    InputFrame first;
    replay->Poll(first);
    EXPECT_TRUE(std::isfinite(first.scroll.y));
    EXPECT_FLOAT_EQ(first.scroll.y, 3e38f);
}

TEST(ReplayInput, FormatReadsBackAsTheSameEvents) {
    InputFrame f;
    f.touches.push_back({0, TouchPhase::Ended, {12.5f, 3.25f}});
    f.touches.push_back({0, TouchPhase::Began, {300, 40}});
    f.mouse.push_back({{7, 8}, 5});
    f.keys.push_back({KeyCode::BackQuote, true});
    f.scroll = {0.5f, -2};
    // Both touches use finger 0, so the text has to keep their order: the end of the old touch
    // before the start of the new one.
    const std::string text = ReplayInputSource::Format(3, f);
    LogCapture log;
    auto replay = ReplayInputSource::FromText(text);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << text;
    InputFrame got;
    replay->Poll(got);
    // The events were written for frame 3, so the polls for frames 1 and 2 bring nothing.
    replay->Poll(got);
    EXPECT_TRUE(got.empty());
    replay->Poll(got);
    ASSERT_EQ(got.touches.size(), 2u);
    EXPECT_EQ(got.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(got.touches[0].position, Vector2(12.5f, 3.25f));
    EXPECT_EQ(got.touches[1].phase, TouchPhase::Began);
    ASSERT_EQ(got.mouse.size(), 1u);
    // Mask 5 is binary 101, buttons 0 and 2 together.
    EXPECT_EQ(got.mouse[0].buttons, 5);
    ASSERT_EQ(got.keys.size(), 1u);
    EXPECT_EQ(got.keys[0].key, KeyCode::BackQuote);
    EXPECT_EQ(got.scroll, Vector2(0.5f, -2));
}

TEST(ReplayInput, MissingFileLogsAndGivesAnEmptyReplay) {
    LogCapture log;
    auto replay = ReplayInputSource::FromFile("/nonexistent/replay.txt");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/replay.txt"));
    // A failed load still gives a usable object, and with no events it is finished before the
    // first Poll.
    EXPECT_EQ(replay->eventCount(), 0);
    EXPECT_TRUE(replay->finished());
}
