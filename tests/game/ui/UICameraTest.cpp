// The UI root: the archetype table by screen shape, the root size, UI scale
// and the aspect compensation; the navigation margins; the hit test's rules.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/TestInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/touch/GameTouch.h"
#include "game/ui/UICamera.h"
#include "game/ui/UITouchHandler.h"
#include "game/ui/UITouchable.h"

namespace {

using eng::GameObject;

// Checks the UI root's sizing and its hit test. MakeRoot sets the screen size before it creates
// the camera and root, because the root takes its archetype and size from the screen; a test that
// changes the size makes a new root. The sizing cases compare root units, pixel scale and the
// shader's aspect vector with worked values. The hit test cases hang touch areas below a 1080 x
// 1920 root, collect the children, update the layout and then ask which area owns a point.
UICamera* MakeRoot(int w, int h) {
    eng::Screen::SetSize(w, h);
    GameObject* go = GameObject::Create(UICamera::kObjectName);
    auto* camera = go->AddComponent<eng::Camera>();
    camera->orthographic = true;
    return go->AddComponent<UICamera>();
}

// w and h are screen pixels; rootW and rootH are the expected root size in UI units.
struct ArchetypeCase {
    int w, h;
    const char* name;
    float rootW, rootH;
    int scale;
};

class Archetypes : public ::testing::TestWithParam<ArchetypeCase> {};

TEST_P(Archetypes, TheScreenPicksTheNearestArchetypeOfItsShape) {
    const ArchetypeCase c = GetParam();
    UICamera* root = MakeRoot(c.w, c.h);
    ASSERT_TRUE(root->archetype());
    EXPECT_EQ(root->archetype()->name, c.name);
    EXPECT_NEAR(root->layoutWidth, c.rootW, 0.01f);
    EXPECT_NEAR(root->layoutHeight, c.rootH, 0.01f);
    EXPECT_EQ(root->scale(), c.scale);
    // An orthographic size is half the visible height, so the camera shows exactly the root's
    // height: 1137.78 units give 568.89.
    EXPECT_NEAR(root->GetCamera()->orthographicSize, c.rootH / 2.0f, 0.01f);
}

// In the portrait rows the archetype fixes the width and the screen's shape gives the height: 640
// x 1920 / 1080 = 1137.78, and 840 x 2048 / 1536 = 1120.
INSTANTIATE_TEST_SUITE_P(Table, Archetypes,
                         ::testing::Values(ArchetypeCase{640, 960, "Telvin", 640, 960, 1},
                                           ArchetypeCase{1080, 1920, "Telvin", 640, 1137.78f, 2},
                                           ArchetypeCase{1536, 2048, "Slatel", 840, 1120, 1},
                                           ArchetypeCase{2560, 1080, "PC", 2520, 1080, 1},
                                           // A square is landscape: only "PC" is a candidate.
                                           ArchetypeCase{1000, 1000, "PC", 1080, 1080, 1}));

TEST(UICameraSize, AVeryWideScreenKeepsItsPixelScaleAndCompensatesTheAspect) {
    UICamera* root = MakeRoot(2560, 1080);
    EXPECT_NEAR(root->uiToPixelsScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(root->uiToPixelsScale().y, 1.0f, 1e-5f);
    // The vector is a shader global, so it is copied here before the second root overwrites it.
    // The wide screen's aspect is 2560 / 1080 = 2.370, and 0.75 / 2.370 = 0.316 goes into x; the
    // portrait screen's 0.5625 lies below 0.75 and is compensated in y instead.
    const eng::Vector4 v = eng::Shader::GetGlobalVector("_screenAspectCompensation");
    EXPECT_NEAR(v.x, 0.316f, 0.001f);
    EXPECT_FLOAT_EQ(v.y, 1.0f);
    MakeRoot(1080, 1920)->CalculateSize();
    EXPECT_NEAR(eng::Shader::GetGlobalVector("_screenAspectCompensation").y, 0.5625f / 0.75f, 1e-5f);
}

TEST(UICameraSize, AScreenWithoutDensityIsNotATabletAndAScreenWithoutSizeDividesByNothing) {
    eng::Screen::SetSize(2000, 1000);
    // A density of zero gives no physical size to judge by, so the answer must be no. At 200 dots
    // an inch the same screen is 10 x 5 inches and counts as a tablet.
    eng::Screen::SetDpi(0.0f);
    EXPECT_FALSE(UICamera::IsTablet());
    eng::Screen::SetDpi(200.0f);
    EXPECT_TRUE(UICamera::IsTablet());
    // With no width or height the aspect would be 0 / 0, and a NaN would spread through the whole
    // layout.
    UICamera* root = MakeRoot(0, 0);
    EXPECT_FALSE(std::isnan(root->layoutWidth));
    EXPECT_FALSE(std::isnan(root->layoutHeight));
}

TEST(UICameraNav, TheTouchMarginFollowsOrientationScreenWidthAndZoom) {
    // The first flag brings the margin to zero in both functions. Otherwise the second flag picks
    // the smaller value: 4 instead of 16 here, 16 instead of 32 below.
    EXPECT_EQ(UICamera::LayoutNavTouchPixels(true, true), 0.0f);
    EXPECT_EQ(UICamera::LayoutNavTouchPixels(false, true), 4.0f);
    EXPECT_EQ(UICamera::LayoutNavTouchPixels(false, false), 16.0f);
    EXPECT_EQ(UICamera::FrameNavTouchPixels(false, true, 1.0f), 16.0f);
    EXPECT_EQ(UICamera::FrameNavTouchPixels(false, false, 1.49f), 32.0f);
    // The zoom limit is inclusive: 1.49 still has the full margin, 1.5 has none.
    EXPECT_EQ(UICamera::FrameNavTouchPixels(false, false, 1.5f), 0.0f);
    EXPECT_EQ(UICamera::FrameNavTouchPixels(true, false, 1.0f), 0.0f);
}

TEST(UICameraPixels, PointsSnapToTheScreenPixelGrid) {
    UICamera* root = MakeRoot(1080, 1920);
    // 1080 / 640 pixels a unit: 10.3 units is 17.38 pixels, snapped to 17.
    const eng::Vector3 p = root->ClampWorldSpacePointToScreenPixels({10.3f, 0.0f, 4.0f});
    // Back in units the snapped 17 pixels are 17 / 1.6875 = 10.07. The depth passes through
    // unchanged.
    EXPECT_NEAR(p.x, 17.0f / (1080.0f / 640.0f), 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 4.0f);
}

// ---- the hit test --------------------------------------------------------------------------

class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeRoot(1080, 1920);
        handler = root->gameObject()->AddComponent<UITouchHandler>();
    }
    // A node of the given UI size, centred in its parent at local z, with a touch area of no margin.
    UITouchable* Area(const char* name, eng::Vector2 size, float z, UILayout* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        // Without a parent the node goes directly below the root.
        go->transform()->SetParent((parent ? parent : static_cast<UILayout*>(root))->transform(), false);
        go->transform()->SetLocalPosition({0.0f, 0.0f, z});
        auto* node = go->AddComponent<UILayout>();
        auto* t = go->AddComponent<UITouchable>();
        t->touchMargin = 0.0f;
        node->layoutWidth = size.x;
        node->layoutHeight = size.y;
        node->horizontalAlignMode = UILayout::HorizontalAlignMode::ParentCentre;
        node->verticalAlignMode = UILayout::VerticalAlignMode::ParentCentre;
        return t;
    }
    // Sets the touch area directly, in root units. The tests call it after UpdateLayout, so the
    // rectangle stands as given.
    void Place(UITouchable* t, eng::Rect r) { t->SetTouchRect(r); }
    GameObject* Hit(eng::Vector2 ui) {
        // A first tap, the kind of touch that default touchables accept, so a null result comes
        // from the area's position or opacity. Points are in root units with the origin at the
        // centre.
        GameTouch touch(1);
        touch.tapCount = 1;
        UITouchable* found = root->FindTouchHandler({ui.x, ui.y, 0.0f}, touch);
        return found ? found->gameObject() : nullptr;
    }
    UICamera* root = nullptr;
    UITouchHandler* handler = nullptr;
};

TEST_F(HitTest, TheLowestZWinsAndAPageAtZeroOpacityOrBelowTheTouchableOpacityIsNotHit) {
    UITouchable* near = Area("Near", {100, 100}, 1.0f);
    UITouchable* far = Area("Far", {100, 100}, 5.0f);
    root->FindChildren();
    root->UpdateLayout();
    EXPECT_EQ(Hit({0, 0}), near->gameObject());
    // The nearer area drops out entirely at zero opacity and does not shield the one behind it.
    near->gameObject()->GetComponent<UILayout>()->opacity = 0.0f;
    EXPECT_EQ(Hit({0, 0}), far->gameObject());
    // Even 0.99 is below the default touchable opacity; lowering that limit to 0.5 makes the same
    // area hittable again.
    far->gameObject()->GetComponent<UILayout>()->opacity = 0.99f;
    EXPECT_EQ(Hit({0, 0}), nullptr);
    far->touchableOpacity = 0.5f;
    EXPECT_EQ(Hit({0, 0}), far->gameObject());
    // The area is 100 wide and centred, so it ends at 50.
    EXPECT_EQ(Hit({60, 0}), nullptr);
}

TEST_F(HitTest, ANodesOwnAreaWinsOverItsChildren) {
    UITouchable* page = Area("Page", {300, 300}, 5.0f);
    // The child's z is local to the page: 5 - 3 = 2 puts it in front of the page, and still the
    // page's own area wins.
    Area("Child", {50, 50}, -3.0f, page->gameObject()->GetComponent<UILayout>());
    root->FindChildren();
    root->UpdateLayout();
    EXPECT_EQ(Hit({0, 0}), page->gameObject());
}

TEST_F(HitTest, AtEqualZThePointGoesToTheAreaItIsDeeperInside) {
    UITouchable* left = Area("Left", {100, 100}, 1.0f);
    UITouchable* right = Area("Right", {100, 100}, 1.0f);
    root->FindChildren();
    root->UpdateLayout();
    Place(left, {-90, -50, 100, 100});  // x -90 .. 10
    Place(right, {0, -50, 100, 100});   // x 0 .. 100
    EXPECT_EQ(Hit({2, 0}), left->gameObject());  // 8 inside the left one, 2 inside the right
    EXPECT_EQ(Hit({8, 0}), right->gameObject()); // 2 inside the left one, 8 inside the right
    Place(left, {-95, -50, 100, 100}); // x -95 .. 5: 4 is deeper inside the right one
    EXPECT_EQ(Hit({4, 0}), right->gameObject());
}

TEST(PosMoreInAThanB, TheAxisFollowsShapeOverlapAndCentres) {
    // Two wide rows one above the other overlap in x: y decides.
    const eng::Rect top{0, 10, 100, 20}, bottom{0, -5, 100, 20};
    EXPECT_TRUE(UITouchable::PosMoreInAThanB({50, 20, 0}, top, bottom));
    EXPECT_FALSE(UITouchable::PosMoreInAThanB({50, 11, 0}, top, bottom));
    // Tall columns side by side: x decides.
    const eng::Rect a{0, 0, 10, 100}, b{8, 0, 10, 100};
    EXPECT_TRUE(UITouchable::PosMoreInAThanB({3, 50, 0}, a, b));
    EXPECT_FALSE(UITouchable::PosMoreInAThanB({16, 50, 0}, a, b));
}

TEST_F(HitTest, ATouchAndTheHoveringMouseAreConvertedFromScreenPixelsThroughTheSameTest) {
    auto& input = eng::Input::UseSource<eng::TestInputSource>();
    UITouchable* area = Area("Area", {100, 100}, 1.0f);
    root->FindChildren();
    root->UpdateLayout();
    GameTouch touch(2);
    touch.tapCount = 1;
    touch.pos = {540.0f, 960.0f};
    EXPECT_EQ(handler->HitTest(touch), area->gameObject());
    // Near the screen's corner, about 317 units left of the centre at 1.6875 pixels a unit, far
    // outside the area's half width of 50.
    touch.pos = {5.0f, 5.0f};
    EXPECT_EQ(handler->HitTest(touch), nullptr);

    input.MouseMove({540.0f, 960.0f});
    // The moved pointer is picked up when a frame runs, so the hover test has to come after it.
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(handler->HitTestHover(0.0f, 0.0f), area->gameObject());
    input.MouseMove({5.0f, 5.0f});
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(handler->HitTestHover(540.0f, 960.0f), nullptr) << "the pointer's position counts, not the arguments";
}

} // namespace
