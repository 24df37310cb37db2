/*
 * Feeds scripted mouse and key events to Input and reads back the edges, holds, scroll and digital
 * axes it derives from them. Events queued on the test source take effect when the next World
 * frame runs, so a step goes queue, Frame, assert, and an edge seen after one Frame must be gone
 * after the next. The last test passes frames straight to Input::ApplyFrame instead, and the key
 * name test needs no frame at all.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {

class MouseKeyInput : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so a source is installed again before every test
    // body.
    TestInputSource& in = Input::UseSource<TestInputSource>();
    void Frame() { World::Get().RunFrame(1.0f / 60); }
};

} // namespace

TEST_F(MouseKeyInput, ButtonEdgesLastOneFrame) {
    in.MouseMove({40, 30});
    in.MouseDown(0);
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(40, 30, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));

    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    in.MouseUp(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(40, 30, 0));  // the pointer stays where it was last seen
}

TEST_F(MouseKeyInput, ClickWithinOneFrameGivesBothEdgesAndNoHold) {
    in.MouseDown(1);
    in.MouseUp(1);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // The hold state is the one at the end of the frame, while the edges record what happened
    // during it.
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(MouseKeyInput, WheelAxisAndScrollDeltaLastOneFrame) {
    in.Wheel(2);
    in.Wheel(1);
    Frame();
    // Wheel reports within a frame add up, 2 + 1 = 3, and the axis reads a tenth of that sum, 0.3.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(MouseKeyInput, UnknownAxisLogsAndGivesZero) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Jump"));
}

TEST_F(MouseKeyInput, KeyEdgesAndHold) {
    in.KeyDown(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    // A repeated down while held is not a new press.
    in.KeyDown(KeyCode::Escape);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    in.KeyUp(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(MouseKeyInput, ArrowKeysDriveTheDigitalAxes) {
    in.KeyDown(KeyCode::LeftArrow);
    in.KeyDown(KeyCode::W);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // LeftArrow is still down from the first frame, so -1 and +1 cancel out to 0.
    in.KeyDown(KeyCode::RightArrow);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(MouseKeyInput, KeyNamesRoundTrip) {
    for (KeyCode k : AllKeyCodes()) {
        auto back = KeyCodeFromName(KeyCodeName(k));
        // Must stop the test here on failure, because the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << KeyCodeName(k);
        EXPECT_EQ(*back, k) << KeyCodeName(k);
    }
    // Lookup ignores case, and a bare digit means the Alpha key of that digit.
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("Backquote"), KeyCode::BackQuote);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("q"), KeyCode::Q);
    EXPECT_FALSE(KeyCodeFromName("Hyper").has_value());
}

TEST(InputFrameByHand, ApplyFrameWorksWithoutWorldOrSource) {
    InputFrame f;
    f.touches.push_back({5, TouchPhase::Began, {1, 2}});
    // The second value is a button mask: 1 sets bit 0, which is button 0.
    f.mouse.push_back({{3, 4}, 1});
    f.mousePresent = false;
    Input::ApplyFrame(f, 0.1f);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::mousePresent());
    InputFrame g;
    g.touches.push_back({5, TouchPhase::Moved, {4, 2}});
    Input::ApplyFrame(g, 0.1f);
    // Finger 5 went from (1, 2) to (4, 2), hence (3, 0).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(3, 0));
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.1f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The second frame has no mouse report, which leaves the button held and ends just the edge.
    EXPECT_TRUE(Input::GetMouseButton(0));
}
