// The window's events as the input state sees them, and which frames a run saves.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/app/FrameCapture.h"
#include "engine/app/SdlEventTranslator.h"

namespace eng {
namespace {

// Builds a press or release. The braces zero the whole SDL union, so fields left unset read as 0
// and not as garbage. Positions are in window coordinates, with y counted from the top.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Sets the keycode and leaves the scancode at 0, so these tests depend on keysym.sym alone.
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class SdlEventTranslatorTest : public ::testing::Test {
protected:
    // Window and drawable sizes are equal here, so the scale is 1 and positions change by the
    // vertical flip alone.
    void SetUp() override { t.SetSizes(100, 200, 100, 200); }
    SdlEventTranslator t;
    // Collects the output of successive Translate calls until Clear, which is why the tests index
    // into its lists in event order.
    InputFrame f;
};

TEST_F(SdlEventTranslatorTest, LeftButtonIsFingerZeroAndTheMouse) {
    t.Translate(Motion(10, 20), f);            // hovering: no finger
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), f);
    t.Translate(Motion(30, 40), f);
    t.Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40), f);
    // Four events give three touches but four mouse samples, as the hover before the press adds a
    // mouse sample and no touch.
    ASSERT_EQ(f.touches.size(), 3u);
    EXPECT_EQ(f.touches[0].fingerId, 0);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    // 200 rows, counted from 0 at the bottom: 200 - 1 - 20 = 179. The move to y 40 gives 159 in
    // the same way.
    EXPECT_EQ(f.touches[0].position, Vector2(10, 179)); // rows from the bottom
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(f.touches[1].position, Vector2(30, 159));
    EXPECT_EQ(f.touches[2].phase, TouchPhase::Ended);
    ASSERT_EQ(f.mouse.size(), 4u);
    EXPECT_EQ(f.mouse[0].buttons, 0);
    EXPECT_EQ(f.mouse[1].buttons, 1);
    EXPECT_EQ(f.mouse[2].buttons, 1);
    EXPECT_EQ(f.mouse[3].buttons, 0);
    EXPECT_FALSE(t.fingerDown());
}

TEST_F(SdlEventTranslatorTest, OtherButtonsAreMouseOnly) {
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), f);
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5), f);
    t.Translate(Motion(6, 6), f);
    EXPECT_TRUE(f.touches.empty());
    ASSERT_EQ(f.mouse.size(), 3u);
    // The buttons form a bit mask: left is 1, right 2 and middle 4. The second press adds to the
    // first, which is still held, giving 6.
    EXPECT_EQ(f.mouse[1].buttons, 2 | 4);
    // The extra side button is not handled, which Translate reports by returning false.
    EXPECT_FALSE(t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5), f));
}

TEST_F(SdlEventTranslatorTest, LosingFocusCancelsAHeldFinger) {
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), f);
    t.Translate(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), f);
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Canceled);
    // The held button is dropped along with the finger, so the mouse does not stay pressed while
    // the window is in the background.
    EXPECT_EQ(f.mouse.back().buttons, 0);
    // The release that follows later begins nothing and ends nothing.
    f.Clear();
    t.Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10), f);
    EXPECT_TRUE(f.touches.empty());
}

TEST_F(SdlEventTranslatorTest, DenseScreensScaleToDrawablePixels) {
    t.SetSizes(100, 200, 200, 400);
    t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0), f);
    // The flip happens in window rows before the scaling by 2: (200 - 1 - 0) * 2 = 398. Scaling
    // first would give 399.
    EXPECT_EQ(f.touches[0].position, Vector2(20, 398));
}

TEST_F(SdlEventTranslatorTest, KeysBackKeyAndRepeats) {
    t.Translate(Key(SDL_KEYDOWN, SDLK_ESCAPE), f);
    t.Translate(Key(SDL_KEYDOWN, SDLK_ESCAPE, true), f); // held: no second press
    t.Translate(Key(SDL_KEYUP, SDLK_ESCAPE), f);
    t.Translate(Key(SDL_KEYDOWN, SDLK_AC_BACK), f);
    // Four events leave three entries because the repeat is dropped. The back key arrives as
    // Escape, so both share one code path.
    ASSERT_EQ(f.keys.size(), 3u);
    EXPECT_EQ(f.keys[0].key, KeyCode::Escape);
    EXPECT_TRUE(f.keys[0].down);
    EXPECT_FALSE(f.keys[1].down);
    EXPECT_EQ(f.keys[2].key, KeyCode::Escape);
}

struct KeyCase {
    SDL_Keycode sdl;
    KeyCode key;
    // GoogleTest finds PrintTo by argument lookup and uses it to name the failing case, in place
    // of a dump of the struct's bytes.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << "SDL key " << c.sdl; }
};

class SdlKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeyTest, MapsToTheRuntimesKey) { EXPECT_EQ(SdlEventTranslator::KeyFor(GetParam().sdl), GetParam().key); }

// The last two cases cover keys without a mapping, which must give None and not some neighbouring
// key.
INSTANTIATE_TEST_SUITE_P(Keys, SdlKeyTest,
                         ::testing::Values(KeyCase{SDLK_a, KeyCode::A}, KeyCase{SDLK_z, KeyCode::Z},
                                           KeyCase{SDLK_0, KeyCode::Alpha0}, KeyCase{SDLK_SPACE, KeyCode::Space},
                                           KeyCase{SDLK_RETURN, KeyCode::Return}, KeyCase{SDLK_F1, KeyCode::F1},
                                           KeyCase{SDLK_F12, KeyCode::F12}, KeyCase{SDLK_LEFT, KeyCode::LeftArrow},
                                           KeyCase{SDLK_LSHIFT, KeyCode::LeftShift},
                                           KeyCase{SDLK_KP_ENTER, KeyCode::KeypadEnter},
                                           KeyCase{SDLK_CAPSLOCK, KeyCode::None}, KeyCase{'!', KeyCode::None}));

TEST_F(SdlEventTranslatorTest, WheelAddsUpAndFlippedWheelsTurnBack) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    t.Translate(e, f);
    // The event is reused with its direction changed. The first turn counts as +2 and the flipped
    // one as -1, so the frame's scroll is 1.
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    t.Translate(e, f);
    EXPECT_EQ(f.scroll, Vector2(0, 1));
}

TEST_F(SdlEventTranslatorTest, PointerEnteringAndLeavingSetsMousePresence) {
    t.Translate(WindowEvent(SDL_WINDOWEVENT_LEAVE), f);
    // An optional, so a frame with no enter or leave event can be told from one that reports
    // absence. The later event in a frame wins.
    EXPECT_EQ(f.mousePresent, std::optional<bool>(false));
    t.Translate(WindowEvent(SDL_WINDOWEVENT_ENTER), f);
    EXPECT_EQ(f.mousePresent, std::optional<bool>(true));
    EXPECT_FALSE(t.Translate(WindowEvent(SDL_WINDOWEVENT_MOVED), f));
}

TEST(FrameCaptureTest, EveryNthFrameAndTheLast) {
    FrameCapture c;
    c.every = 3;
    c.folder = "shots";
    c.last = "final.png";
    EXPECT_TRUE(c.PathsFor(1, false).empty());
    // Frame 0 is a multiple of 3 as well, but it is not saved.
    EXPECT_TRUE(c.PathsFor(0, false).empty());
    ASSERT_EQ(c.PathsFor(3, false).size(), 1u);
    EXPECT_EQ(c.PathsFor(3, false)[0], std::filesystem::path("shots") / "frame_000003.png");
    EXPECT_EQ(c.PathsFor(123456, false)[0].filename(), "frame_123456.png");
    // Frame 6 is both a third frame and the last, so it yields two paths: the numbered one first,
    // then the final one. The final path is used as given, without the folder.
    const auto both = c.PathsFor(6, true);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1], std::filesystem::path("final.png"));
    EXPECT_EQ(c.PathsFor(7, true), std::vector<std::filesystem::path>{"final.png"});

    // With nothing configured, even the last frame produces no path.
    FrameCapture none;
    EXPECT_FALSE(none.wanted());
    EXPECT_TRUE(none.PathsFor(5, true).empty());
}

} // namespace
} // namespace eng
