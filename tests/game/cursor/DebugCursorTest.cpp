// The double-click button's pairing, the disc texture and the debug overlay's queue.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/cursor/DoubleTapButton.h"
#include "game/cursor/DrawDebugCursor.h"
#include "game/cursor/TextureUtility.h"

namespace {

using eng::GameObject;

// Feeds small cursor helpers known inputs and compares the results with hand-worked values. The
// button test advances the engine clock between clicks, the texture test samples pixels around the
// rim of a disc, and the overlay test fills a bounded queue and drains it through Repaint. They
// share the static clock and screen size, so each sets what it relies on first.
TEST(DoubleTapButton, FiresOnTheSecondClickOfEachPairWithinHalfASecond) {
    eng::Time::SetMaximumDeltaTime(10.0f);  // whole gaps in one frame each
    // A click that completes a pair does not start the next: gaps 1.0, 0.3, 0.3 fire once, and a
    // fourth click is needed for a second firing. A gap of exactly 0.5 still counts.
    struct Case { std::vector<float> gaps; int fired; };
    // Gaps between clicks; the first click comes after the first gap.
    for (const Case& c : {Case{{1.0f, 0.3f}, 1}, Case{{1.0f, 0.3f, 0.3f}, 1}, Case{{1.0f, 0.3f, 0.3f, 0.3f}, 2},
                          Case{{1.0f, 0.6f}, 0}, Case{{1.0f, 0.9f, 0.9f}, 0}, Case{{1.0f, 0.5f}, 1},
                          Case{{1.0f, 0.0f}, 1}}) {
        auto* button = GameObject::Create("Button")->AddComponent<DoubleTapButton>();
        int fired = 0;
        button->onClick.push_back([&] { ++fired; });
        eng::PointerEventData click(nullptr);
        for (float gap : c.gaps) {
            eng::Time::BeginFrame(gap);
            button->OnPointerClick(click);
        }
        EXPECT_EQ(fired, c.fired) << c.gaps.size() << " clicks, last gap " << c.gaps.back();
    }
}

TEST(TextureUtility, CircleIsColouredInsideAndTransparentOutside) {
    const eng::Color red(1, 0, 0, 1);
    auto tex = TextureUtility::CreateCircleTexture(256, red);
    ASSERT_EQ(tex->width(), 256);
    ASSERT_EQ(tex->height(), 256);
    const eng::Color clear(0, 0, 0, 0);
    // Pairs are row then column, while GetPixel takes the column first. Column 0 lies 128 from the
    // centre at 128, exactly the radius, so it stays clear; column 1 lies 127 away and is
    // coloured.
    for (auto [row, col] : {std::pair{0, 0}, {0, 255}, {255, 0}, {255, 255}, {128, 0}}) {
        EXPECT_EQ(tex->GetPixel(col, row), clear) << row << "," << col;
    }
    EXPECT_EQ(tex->GetPixel(1, 128), red);
    EXPECT_EQ(tex->GetPixel(128, 128), red);
    EXPECT_EQ(tex->GetPixel(128, 0), clear) << "a² is not greater than a²";
    EXPECT_EQ(tex->GetPixel(128, 1), red);
}

TEST(DrawDebugCursor, QueuesUpToTwentyDiscsWithTheirRectanglesFlipped) {
    eng::Screen::SetSize(1000, 500);
    auto* overlay = GameObject::Create("Overlay")->AddComponent<DrawDebugCursor>();
    ASSERT_TRUE(overlay->_texture);
    EXPECT_EQ(overlay->_texture->width(), 256);
    overlay->Draw({100, 100}, eng::Color(1, 1, 0, 1), 0.04f);
    // The side is 0.04 * 500 = 20, so x is 100 - 10 = 90, and y, counted from the other edge, is
    // 500 - 100 - 10 = 390.
    const eng::Rect r = overlay->_cursorRects[0];
    EXPECT_FLOAT_EQ(r.width, 20.0f) << "0.04 of the shorter side";
    EXPECT_FLOAT_EQ(r.x, 90.0f);
    EXPECT_FLOAT_EQ(r.y, 500.0f - 100.0f - 10.0f);
    // With the disc above this makes 31 requests for 20 places; the surplus is dropped rather than
    // written past the arrays.
    for (int i = 0; i < 30; ++i) overlay->Draw({0, 0}, eng::Color::White(), 0.1f);
    EXPECT_EQ(overlay->_cursorCount, DrawDebugCursor::CURSOR_LIMIT);
    int drawn = 0;
    overlay->Repaint([&](const eng::Texture2D&, const eng::Rect&, const eng::Color&) { ++drawn; });
    EXPECT_EQ(drawn, 20);
    EXPECT_EQ(overlay->_cursorCount, 0);
}

} // namespace
