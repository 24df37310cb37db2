// The layout tree: stacking shares, wrap-content and centring across passes,
// the refused MatchParent-in-WrapContent, the pass limit, equal shares,
// opacity down the tree and the tree's own edits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ui/UIAxialLayout.h"
#include "game/ui/UILayout.h"

namespace {

using eng::GameObject;
using Mode = UILayout::SizeMode;

// Builds small layout trees and checks the sizes, margins and centres that the layout passes leave
// behind. A tree is made through the transforms, linked by FindChildren on its root and then laid
// out by Layout, in that order. Layout repeats its passes until the nodes report that they are
// final or the pass limit is reached, and the fault tests read the outcome from layoutFailed,
// lastPassCount and the log. The last test drives the same steps once per frame while an animation
// changes a node's opacity.
template <class T = UILayout>
T* Node(const char* name, UILayout* parent, Mode w, float width, Mode h, float height) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    T* node = go->AddComponent<T>();
    node->layoutWidthMode = w;
    node->layoutWidth = width;
    node->layoutHeightMode = h;
    node->layoutHeight = height;
    return node;
}

TEST(UILayoutStack, TwoFixedChildrenAndOneMatchParentShareAFixedStack) {
    auto* stack = Node<UIVerticalLayout>("Stack", nullptr, Mode::Fixed, 50, Mode::Fixed, 100);
    auto* a = Node("A", stack, Mode::Fixed, 50, Mode::Fixed, 10);
    auto* b = Node("B", stack, Mode::Fixed, 50, Mode::Fixed, 20);
    auto* c = Node("C", stack, Mode::Fixed, 50, Mode::MatchParent, 0);
    stack->FindChildren();
    stack->Layout();
    // The MatchParent child gets what the fixed ones leave over: 100 - 10 - 20 = 70.
    EXPECT_FLOAT_EQ(c->layoutHeight, 70.0f);
    EXPECT_FLOAT_EQ(a->layoutMarginTop, 0.0f);
    EXPECT_FLOAT_EQ(b->layoutMarginTop, 10.0f);
    // Each top margin is the sum of the heights before it: 0, then 10, then 10 + 20 = 30.
    EXPECT_FLOAT_EQ(c->layoutMarginTop, 30.0f);
    EXPECT_FLOAT_EQ(c->layoutMarginBottom, 0.0f);
    // Top-aligned from the stack's top edge (y = 50) downwards.
    EXPECT_FLOAT_EQ(a->centre().y, 45.0f);
    // The centre is the top edge less the margin and half the height: 50 - 10 - 10 = 30 for B and
    // 50 - 30 - 35 = -15 for C.
    EXPECT_FLOAT_EQ(b->centre().y, 30.0f);
    EXPECT_FLOAT_EQ(c->centre().y, -15.0f);
    // C never had an alignment set; the stack writes it, because its margins count from the top.
    EXPECT_EQ(c->verticalAlignMode, UILayout::VerticalAlignMode::ParentTop);
}

TEST(UILayoutStack, AWrapStackTakesTheSumOfItsActiveChildrenAndSharesNothingWithoutAMatchParent) {
    auto* stack = Node<UIHorizontalLayout>("Row", nullptr, Mode::WrapContent, 0, Mode::Fixed, 10);
    Node("A", stack, Mode::Fixed, 30, Mode::Fixed, 10);
    auto* hidden = Node("Hidden", stack, Mode::Fixed, 500, Mode::Fixed, 10);
    auto* b = Node("B", stack, Mode::Fixed, 12, Mode::Fixed, 10);
    // Switched off before FindChildren and Layout. Its width of 500 would show clearly in the sum
    // if it were counted.
    hidden->gameObject()->SetActive(false);
    stack->FindChildren();
    stack->Layout();
    // Only the active children count: 30 + 12 = 42.
    EXPECT_FLOAT_EQ(stack->layoutWidth, 42.0f);
    EXPECT_FLOAT_EQ(b->layoutMarginLeft, 30.0f);
    // No child is MatchParent, so sharing the free width among them would divide by zero and
    // spread NaN into the centres.
    EXPECT_FALSE(std::isnan(b->centre().x));
    // The row's left edge is at -21, half of 42. B starts 30 further on and its centre is another
    // 6 along, at 15.
    EXPECT_FLOAT_EQ(b->centre().x, 30.0f - 21.0f + 6.0f);
}

TEST(UILayoutPasses, ACentredChildOfAWrapParentSettlesWithinTwoPassesAndMarginsDoNotShiftIt) {
    auto* root = Node("Root", nullptr, Mode::Fixed, 200, Mode::Fixed, 200);
    auto* wrap = Node("Wrap", root, Mode::WrapContent, 0, Mode::WrapContent, 0);
    auto* centred = Node("Centred", wrap, Mode::Fixed, 40, Mode::Fixed, 20);
    auto* wide = Node("Wide", wrap, Mode::Fixed, 80, Mode::Fixed, 30);
    centred->horizontalAlignMode = UILayout::HorizontalAlignMode::ParentCentre;
    centred->verticalAlignMode = UILayout::VerticalAlignMode::ParentCentre;
    // A centred child must ignore its margin, so this 13 may not appear in its position.
    centred->layoutMarginLeft = 13.0f;
    wrap->layoutMarginLeft = 10.0f;
    wrap->layoutMarginTop = 5.0f;
    (void)wide;
    root->FindChildren();
    root->Layout();
    // The wrap node takes its size from its children, while the centred child's place depends on
    // that size. The two may need a second pass to settle, but no third.
    EXPECT_LE(root->lastPassCount(), 2);
    EXPECT_FALSE(root->layoutFailed());
    // The widest child sets the width and the tallest the height, and here both are Wide, at 80 by
    // 30.
    EXPECT_FLOAT_EQ(wrap->layoutWidth, 80.0f);
    EXPECT_FLOAT_EQ(wrap->layoutHeight, 30.0f);
    EXPECT_FLOAT_EQ(centred->centre().x, wrap->centre().x);
    EXPECT_FLOAT_EQ(centred->centre().y, wrap->centre().y);
    // The root's left edge at -100, plus the margin of 10 and half the width of 80, gives -50.
    EXPECT_FLOAT_EQ(wrap->centre().x, -100.0f + 10.0f + 40.0f);
}

TEST(UILayoutFaults, MatchParentInsideWrapContentIsRefusedOnceAndPositionsNothing) {
    eng::LogCapture log;
    auto* root = Node("Root", nullptr, Mode::Fixed, 200, Mode::Fixed, 200);
    auto* wrap = Node("Wrap", root, Mode::WrapContent, 0, Mode::Fixed, 50);
    // The sizes would be circular: Inner asks for its parent's width while Wrap waits for its
    // children's.
    auto* inner = Node("Inner", wrap, Mode::MatchParent, 0, Mode::Fixed, 10);
    // A position that no layout would produce here, so the last check can tell that the node was
    // left alone.
    inner->transform()->SetPosition({7.0f, 8.0f, 0.0f});
    root->FindChildren();
    EXPECT_NO_THROW(root->Layout());
    // The second run must fail quietly; the error count below covers both calls.
    EXPECT_NO_THROW(root->Layout());
    EXPECT_TRUE(root->layoutFailed());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Can't have MatchParent inside WrapContent"));
    EXPECT_EQ(inner->transform()->position(), eng::Vector3(7.0f, 8.0f, 0.0f));
}

// A node that never reports final: the frame goes on after the pass limit.
class NeverFinal : public UILayout {
public:
    bool LayoutX() override {
        // The base still does the real work, so the node gets its size and only the answer is held
        // at false.
        UILayout::LayoutX();
        return false;
    }
};

TEST(UILayoutFaults, ANodeThatNeverFinalisesStopsAtThePassLimitWithOneError) {
    eng::LogCapture log;
    auto* root = Node("Root", nullptr, Mode::Fixed, 100, Mode::Fixed, 100);
    auto* stuck = Node<NeverFinal>("Stuck", root, Mode::Fixed, 10, Mode::Fixed, 10);
    root->FindChildren();
    root->Layout();
    root->Layout();
    // Both runs go to the limit, yet the error is logged once.
    EXPECT_EQ(root->lastPassCount(), UILayout::kMaxLayoutPasses);
    EXPECT_TRUE(root->layoutFailed());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    // What is final is still placed.
    EXPECT_FLOAT_EQ(stuck->centre().x, -45.0f);
}

TEST(UILayoutModes, LayoutOnAMatchParentNodeDoesNothingAndAFixedRootKeepsItsPosition) {
    auto* root = Node("Root", nullptr, Mode::Fixed, 100, Mode::Fixed, 100);
    root->transform()->SetPosition({3.0f, 4.0f, 5.0f});
    auto* match = Node("Match", root, Mode::MatchParent, 0, Mode::Fixed, 10);
    root->FindChildren();
    // The size of a MatchParent node is its parent's to give, so calling Layout on the node itself
    // leaves the width at 0. The root's Layout below sets it to 100.
    match->Layout();
    EXPECT_FLOAT_EQ(match->layoutWidth, 0.0f);
    root->Layout();
    EXPECT_EQ(root->transform()->position(), eng::Vector3(3.0f, 4.0f, 5.0f));
    EXPECT_FLOAT_EQ(match->layoutWidth, 100.0f);
    // Centres include the root's own position: the child fills the root and so shares its x of 3.
    EXPECT_FLOAT_EQ(match->centre().x, 3.0f);
}

TEST(UILinearLayoutShares, EachChildGetsAWholeShareAndNoChildrenDivideNothing) {
    auto* row = Node<UILinearLayout>("Row", nullptr, Mode::Fixed, 100, Mode::Fixed, 10);
    std::vector<UILayout*> kids;
    for (const char* n : {"A", "B", "C"}) kids.push_back(Node(n, row, Mode::Fixed, 0, Mode::Fixed, 10));
    row->FindChildren();
    row->Layout();
    row->Update();
    // 100 / 3 is cut down to the whole number 33, and the remaining unit goes to no child.
    for (UILayout* k : kids) EXPECT_FLOAT_EQ(k->layoutWidth, 33.0f);

    auto* empty = Node<UILinearLayout>("Empty", nullptr, Mode::Fixed, 100, Mode::Fixed, 10);
    empty->FindChildren();
    empty->Layout();
    // With no children there is no count to divide by, and the row must still mark itself
    // finalised.
    EXPECT_NO_FATAL_FAILURE(empty->Update());
    EXPECT_TRUE(empty->finalisedLinearLayout);
}

TEST(UILayoutTree, OpacityMultipliesDownAndAddedOrRemovedChildrenKeepTheirPlace) {
    auto* root = Node("Root", nullptr, Mode::Fixed, 100, Mode::Fixed, 100);
    auto* page = Node("Page", root, Mode::Fixed, 50, Mode::Fixed, 50);
    auto* leaf = Node("Leaf", page, Mode::Fixed, 10, Mode::Fixed, 10);
    root->opacity = 0.5f;
    page->opacity = 0.5f;
    root->FindChildren();
    // The node's own opacity and those of its ancestors multiply: 0.5 * 0.5, with the leaf's own
    // left at 1.
    EXPECT_FLOAT_EQ(leaf->GetLayoutOpacity(), 0.25f);
    EXPECT_EQ(leaf->rootLayout(), nullptr);

    auto* spawned = Node("Spawned", nullptr, Mode::Fixed, 5, Mode::Fixed, 5);
    spawned->transform()->SetPosition({40.0f, 40.0f, 0.0f});
    page->AddChild(spawned);
    // AddChild resets the local position to zero, so the place the node had before is dropped.
    EXPECT_EQ(spawned->transform()->localPosition(), eng::Vector3(0.0f));
    EXPECT_EQ(page->childLayoutCount(), 2);
    root->Layout();
    const eng::Vector3 placed = spawned->transform()->position();
    // Index 1 is the spawned node, since Leaf came first. Removal hands the node back, clears its
    // parent and keeps its world position. An index past the end returns null.
    EXPECT_EQ(page->RemoveChild(1), spawned);
    EXPECT_EQ(spawned->transform()->position(), placed);
    EXPECT_EQ(spawned->parentLayout(), nullptr);
    EXPECT_EQ(page->RemoveChild(5), nullptr);
}

TEST(UILayoutTree, ChildrenAreOrderedByLocalZForTheHitTest) {
    auto* root = Node("Root", nullptr, Mode::Fixed, 100, Mode::Fixed, 100);
    auto* far = Node("Far", root, Mode::Fixed, 10, Mode::Fixed, 10);
    auto* near = Node("Near", root, Mode::Fixed, 10, Mode::Fixed, 10);
    far->transform()->SetLocalPosition({0, 0, 5});
    near->transform()->SetLocalPosition({0, 0, -5});
    root->FindChildren();
    ASSERT_EQ(root->childZOrder().size(), 2u);
    // The lower z comes first here, whereas childLayouts keeps the order in which the children
    // were added.
    EXPECT_EQ(root->childZOrder()[0].get(), near);
    EXPECT_EQ(root->childLayouts()[0].get(), far);
}

} // namespace

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/World.h"
#include "game/ui/UILayoutContent.h"

namespace {

// A content widget that writes down the opacities the layout gives it.
class OpacityProbe : public UILayoutContent {
public:
    void SetOpacity(float o) override { seen.push_back(o); }
    // One entry for each push, so the length shows how often the layout reached this widget and
    // the values show what it sent.
    std::vector<float> seen;
};

TEST(UILayoutClips, APageWhoseClipFadesItIsLaidOutEveryFrameItPlaysAndOnceAfter) {
    auto* root = Node("Root", nullptr, Mode::Fixed, 100, Mode::Fixed, 100);
    auto* page = Node("Page", root, Mode::Fixed, 50, Mode::Fixed, 50);
    eng::GameObject* art = eng::GameObject::Create("Art");
    art->transform()->SetParent(page->transform(), false);
    auto* probe = art->AddComponent<OpacityProbe>();
    auto clip = std::make_shared<eng::AnimationClip>("Fade");
    // The clip takes the page's opacity from 1 to 0 in 0.1 s, which is six frames of 1/60 s.
    ASSERT_TRUE(clip->SetCurve("", "UILayout", "opacity", eng::AnimationCurve::Linear(0, 1, 0.1f, 0)));
    auto* animation = page->gameObject()->AddComponent<eng::Animation>();
    // Turned off so that the first frames show a settled tree with no clip running.
    animation->playAutomatically = false;
    animation->AddClip(clip, "Fade");
    root->FindChildren();
    auto frame = [&] {
        // The order matters: the world frame moves the clip's opacity first, then
        // UpdateIsFinalised looks at the tree, and Layout pushes the new value in the same frame.
        eng::World::Get().RunFrame(1.0f / 60.0f);
        root->UpdateIsFinalised();
        root->Layout();
    };
    frame();
    EXPECT_TRUE(root->isFinalised());
    // Drops what the first layout pushed, so that only later pushes are counted.
    probe->seen.clear();
    frame();
    EXPECT_TRUE(probe->seen.empty()) << "a settled tree pushes nothing";

    ASSERT_TRUE(animation->Play("Fade"));
    // Twelve frames are twice the clip's length, leaving room for the pass after its end.
    for (int i = 0; i < 12; ++i) frame();
    ASSERT_GE(probe->seen.size(), 6u);
    EXPECT_LT(probe->seen[1], probe->seen[0]);
    EXPECT_FLOAT_EQ(probe->seen.back(), 0.0f) << "the pass after the clip carries its last value";
    const std::size_t after = probe->seen.size();
    // The extra frame proves that the pushes stop once the last value has been delivered.
    frame();
    EXPECT_EQ(probe->seen.size(), after);
    EXPECT_TRUE(root->isFinalised());
}

} // namespace
