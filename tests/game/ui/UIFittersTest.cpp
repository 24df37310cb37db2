// The fitters: safe-area margins on the worked screens, slides across the
// parent's edges, portrait and landscape switches, and the scroll view.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ui/SetLayoutMarginsFromSafeArea.h"
#include "game/ui/UILandscapeOverrides.h"
#include "game/ui/UILayout.h"
#include "game/ui/UILayoutTransition.h"
#include "game/ui/UIScrollView.h"

namespace {

using Source = SetLayoutMarginsFromSafeArea::OffsetSource;
using eng::GameObject;

// Checks the fitters mostly by calling their arithmetic directly, with no frames run. The
// safe-area cases pass through Compute, which returns a changed flag and an amount for each
// margin, and the slides through CentreY. The landscape and scroll tests build small trees with
// Node, link them with FindChildren and then call one component by hand. They read the outcome
// from the fields it wrote on the layout nodes, so a new test has to link its tree before it calls
// a fitter.
struct SafeCase {
    const char* what;
    eng::Rect safe;
    float cutout; // < 0: none reported
    Source top, bottom;
    // The flag is separate from the amount: a margin can count as changed with a delta of 0, as in
    // the "notch, top" case.
    bool topChanged, bottomChanged;
    float topDelta, bottomDelta;
};

class SafeArea : public ::testing::TestWithParam<SafeCase> {};

TEST_P(SafeArea, TheMarginsMoveByTheUnsafeBordersInRootUnits) {
    const SafeCase c = GetParam();
    const float cutout = c.cutout;
    // The screen is 2000 pixels high and the root 1280 units, so a pixel is worth 0.64 units. A
    // negative cutout in the table turns into a null pointer, meaning none was reported.
    const auto change = SetLayoutMarginsFromSafeArea::Compute(2000.0f, c.safe, cutout < 0 ? nullptr : &cutout, 1280.0f, true,
                                                              c.top, true, c.bottom);
    EXPECT_EQ(change.top, c.topChanged) << c.what;
    EXPECT_EQ(change.bottom, c.bottomChanged) << c.what;
    EXPECT_NEAR(change.topDelta, c.topDelta, 1e-3f) << c.what;
    EXPECT_NEAR(change.bottomDelta, c.bottomDelta, 1e-3f) << c.what;
}

// The rectangles measure y from the bottom. kNotch leaves 100 pixels (64 units) unsafe at the top
// and nothing below. kBorders leaves 2000 - 50 - 1870 = 80 pixels (51.2 units) at the top and 50
// pixels (32 units) at the bottom.
const eng::Rect kWhole{0, 0, 1000, 2000};
const eng::Rect kNotch{0, 0, 1000, 1900};
const eng::Rect kBorders{0, 50, 1000, 1870};

// A flag follows the border at its own edge, whatever the source: the notch cases never change the
// bottom. A top border is added to the top margin and taken from the bottom one, and a bottom
// border works the other way round. The 100 pixel cutout takes a further 64 units off the top, so
// "notch, top" gives 64 - 64 = 0 and "notch, bottom" gives 0 - 64 = -64.
INSTANTIATE_TEST_SUITE_P(
    Screens, SafeArea,
    ::testing::Values(SafeCase{"whole screen", kWhole, -1, Source::TopUnsafeBorderHeight, Source::BottomUnsafeBorderHeight,
                               false, false, 0, 0},
                      SafeCase{"notch, top", kNotch, 100, Source::TopUnsafeBorderHeight, Source::TopUnsafeBorderHeight, true,
                               false, 0, 0},
                      SafeCase{"notch, bottom", kNotch, 100, Source::BottomUnsafeBorderHeight,
                               Source::BottomUnsafeBorderHeight, true, false, -64, 0},
                      SafeCase{"notch, minimal", kNotch, 100, Source::MinimalTopUnsafeBorderHeight,
                               Source::MinimalTopUnsafeBorderHeight, true, false, 38, 0},
                      SafeCase{"borders, top", kBorders, -1, Source::TopUnsafeBorderHeight, Source::TopUnsafeBorderHeight,
                               true, true, 51.2f, -51.2f},
                      SafeCase{"borders, bottom", kBorders, -1, Source::BottomUnsafeBorderHeight,
                               Source::BottomUnsafeBorderHeight, true, true, -32, 32},
                      SafeCase{"borders, minimal bottom only", kBorders, -1, Source::TopUnsafeBorderHeight,
                               Source::MinimalTopUnsafeBorderHeight, true, true, 51.2f, -26},
                      SafeCase{"borders, minimal both", kBorders, -1, Source::MinimalTopUnsafeBorderHeight,
                               Source::MinimalTopUnsafeBorderHeight, true, true, 19, -19}));

TEST(SafeAreaScreen, AScreenWithNoHeightChangesNothing) {
    // With a height of 0 the units per pixel, 1280 / 0, have no meaning, so neither margin may be
    // flagged.
    const auto change = SetLayoutMarginsFromSafeArea::Compute(0.0f, {0, 0, 0, 0}, nullptr, 1280.0f, true,
                                                              Source::TopUnsafeBorderHeight, true, Source::TopUnsafeBorderHeight);
    EXPECT_FALSE(change.top || change.bottom);
}

TEST(UILayoutTransitionSlide, ASlideInFromTopStartsAboveTheEdgeAndEndsAgainstIt) {
    using T = UILayoutTransition::Transition;
    // The parent's edges lie at plus and minus 200 around its centre. Sliding in from the top
    // therefore moves the centre from 200 + 50 = 250 to 200 - 50 = 150.
    const float h = 100.0f, ph = 400.0f;
    // t = 0: bottom edge on the parent's top edge (y = 200).
    EXPECT_FLOAT_EQ(UILayoutTransition::CentreY(T::SlideInFromTop, h, ph, 0.0f) - h / 2, ph / 2);
    // t = 1: top edge on the parent's top edge.
    EXPECT_FLOAT_EQ(UILayoutTransition::CentreY(T::SlideInFromTop, h, ph, 1.0f) + h / 2, ph / 2);
    // A slide out ends where the slide in from the same side begins, half the node's height beyond
    // the edge.
    EXPECT_FLOAT_EQ(UILayoutTransition::CentreY(T::SlideOutToTop, h, ph, 1.0f), 250.0f);
    EXPECT_FLOAT_EQ(UILayoutTransition::CentreY(T::SlideInFromBottom, h, ph, 1.0f), -150.0f);
    EXPECT_FLOAT_EQ(UILayoutTransition::CentreY(T::SlideOutToBottom, h, ph, 1.0f), -250.0f);
}

// Only the transforms are linked here. The layouts learn of each other when the test calls
// FindChildren on the root.
UILayout* Node(const char* name, UILayout* parent, float w, float h) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    auto* n = go->AddComponent<UILayout>();
    n->layoutWidth = w;
    n->layoutHeight = h;
    return n;
}

TEST(UILandscapeSwitches, ASquareRootCountsAsPortrait) {
    UILayout* root = Node("Root", nullptr, 500, 500);
    UILayout* node = Node("Node", root, 10, 10);
    root->FindChildren();
    auto* size = node->gameObject()->AddComponent<UILandscapeSizeOverride>();
    size->portraitWidth = 111;
    size->landscapeWidth = 222;
    size->landscapeWidthMode = UILayout::SizeMode::MatchParent;
    size->SetupLayout(*node);
    EXPECT_FLOAT_EQ(node->layoutWidth, 111);
    // One unit wider than high is enough for landscape, so the comparison is strict: 500 by 500 is
    // still portrait.
    root->layoutWidth = 501;
    size->SetupLayout(*node);
    EXPECT_FLOAT_EQ(node->layoutWidth, 222);
    EXPECT_EQ(node->layoutWidthMode, UILayout::SizeMode::MatchParent);
    auto* hide = node->gameObject()->AddComponent<UIDisableInLandscape>();
    hide->SetupLayout(*node);
    EXPECT_FALSE(node->gameObject()->activeSelf());
    root->layoutWidth = 500;
    // SetupLayout is called on the component itself, so it can switch the node back on even though
    // its object is inactive.
    hide->SetupLayout(*node);
    EXPECT_TRUE(node->gameObject()->activeSelf());
}

class ScrollTest : public ::testing::Test {
protected:
    // The content is 300 high in a viewport of 100, and the bar is 100 high, so bar units are a
    // third of content units. The tree is laid out before the scroll view is added and given its
    // nodes.
    void SetUp() override {
        UILayout* root = Node("Root", nullptr, 200, 400);
        viewport = Node("Viewport", root, 100, 100);
        content = Node("Content", viewport, 100, 300);
        bar = Node("Bar", root, 10, 100);
        marker = Node("Marker", bar, 10, 10);
        root->FindChildren();
        root->Layout();
        scroll = root->gameObject()->AddComponent<UIScrollView>();
        scroll->viewport = viewport;
        scroll->content = content;
        scroll->scrollBarMarker = marker;
    }
    UILayout *viewport = nullptr, *content = nullptr, *bar = nullptr, *marker = nullptr;
    UIScrollView* scroll = nullptr;
};

TEST_F(ScrollTest, TheMarkerShowsTheViewedShareAndWhereItIs) {
    scroll->SetScrollValue(150.0f);
    // Scrolling down pulls the content up, hence the negative top margin.
    EXPECT_FLOAT_EQ(content->layoutMarginTop, -150.0f);
    // The marker's height is the bar times the visible share, 100 * 100 / 300, or about 33.3. Its
    // top margin is the bar times the scrolled share, 100 * 150 / 300 = 50.
    EXPECT_NEAR(marker->layoutHeight, 100.0f / 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(marker->layoutMarginTop, 50.0f);
}

TEST_F(ScrollTest, ContentWithNoHeightFillsTheBarWithoutDividingByZero) {
    // Both shares divide by this height. At 0 the marker must fill the bar from its top instead of
    // becoming infinite or NaN.
    content->layoutHeight = 0.0f;
    scroll->UpdateScrollBar();
    EXPECT_FLOAT_EQ(marker->layoutHeight, 100.0f);
    EXPECT_FLOAT_EQ(marker->layoutMarginTop, 0.0f);
}

} // namespace
