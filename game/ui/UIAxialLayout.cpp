/*
 * Places children one after another along an axis, or divides a width evenly among them. The axial
 * layouts run their stacking inside the LayoutX or LayoutY pass and then hand over to the base,
 * while the linear layout works from Update once its width is final.
 */
#include "game/ui/UIAxialLayout.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

void UIAxialLayout::Reflect(eng::TypeBuilder<UIAxialLayout>& t) { t.Base<UILayout>(); }
void UIHorizontalLayout::Reflect(eng::TypeBuilder<UIHorizontalLayout>& t) { t.Base<UIAxialLayout>(); }
void UIVerticalLayout::Reflect(eng::TypeBuilder<UIVerticalLayout>& t) { t.Base<UIAxialLayout>(); }
void UILinearLayout::Reflect(eng::TypeBuilder<UILinearLayout>& t) {
    t.Base<UILayout>().Field("finalisedLinearLayout", &UILinearLayout::finalisedLinearLayout);
}

void UIAxialLayout::LayoutAlongAxis(Axis axis, AlignMode childAlignment) {
    float fixedSum = 0.0f;
    int shares = 0;
    // The first pass only measures: it adds up the fixed and wrapped sizes and counts the children
    // that will share the rest.
    for (const auto& ref : childLayouts()) {
        UILayout* child = ref.get();
        if (!child || !child->gameObject()->activeSelf()) continue;
        switch (child->GetSizeMode(axis)) {
        case SizeMode::WrapContent:
            child->Layout(axis);
            fixedSum += child->GetSize(axis);
            break;
        case SizeMode::Fixed: fixedSum += child->GetSize(axis); break;
        case SizeMode::MatchParent: ++shares; break;
        }
    }
    // A wrapping parent shrinks to the measured sum, so its MatchParent children get a share of 0.
    if (GetSizeMode(axis) == SizeMode::WrapContent) SetSize(axis, fixedSum);
    const float length = GetSize(axis);
    // No MatchParent child: nothing to share out.
    const float share = shares > 0 ? (length - fixedSum) / static_cast<float>(shares) : 0.0f;
    const Margin stackSide = childAlignment == AlignMode::ParentMin ? Margin::Lower : Margin::Upper;
    const Margin otherSide = stackSide == Margin::Lower ? Margin::Upper : Margin::Lower;
    float offset = 0.0f;
    for (const auto& ref : childLayouts()) {
        UILayout* child = ref.get();
        if (!child || !child->gameObject()->activeSelf()) continue;
        child->SetAlignMode(axis, childAlignment);
        switch (child->GetSizeMode(axis)) {
        case SizeMode::MatchParent:
            child->SetSize(axis, share);
            child->SetMargin(axis, stackSide, offset);
            // Continuing that example, a sharing child placed after the 60 has margins of 60 and
            // 300 - 60 - 120 = 120.
            child->SetMargin(axis, otherSide, length - offset - share);
            offset += share;
            break;
        // Laid out again after its alignment is set, so the offset grows by its size after this
        // layout.
        case SizeMode::WrapContent: child->Layout(axis); [[fallthrough]];
        case SizeMode::Fixed:
            child->SetMargin(axis, stackSide, offset);
            offset += child->GetSize(axis);
            break;
        }
    }
}

bool UIHorizontalLayout::LayoutX() {
    // Stacking goes first, so the base pass starts from the sizes and margins written here.
    LayoutAlongAxis(Axis::X, AlignMode::ParentMin);
    return UILayout::LayoutX();
}

bool UIVerticalLayout::LayoutY() {
    LayoutAlongAxis(Axis::Y, AlignMode::ParentMax);
    return UILayout::LayoutY();
}

void UILinearLayout::Update() {
    // Waits for the final width, since an earlier division would use a provisional one.
    if (!_widthFinalised || finalisedLinearLayout) return;
    finalisedLinearLayout = true;
    // No children: nothing to divide the width among.
    if (childLayoutCount() == 0) return;
    // Rounded down: a width of 100 among 3 children gives 33 each and leaves 1 unused.
    const float share = std::floor(layoutWidth / static_cast<float>(childLayoutCount()));
    for (const auto& ref : childLayouts()) {
        if (UILayout* child = ref.get()) {
            child->layoutWidth = static_cast<float>(static_cast<int>(share));
            child->Layout();
        }
    }
}

void UILinearLayout::ForceUpdate() {
    // The child list is refreshed at once, but the width is divided again only in a later Update.
    FindChildren();
    finalisedLinearLayout = false;
}

ENG_REGISTER_TYPE(UIAxialLayout);
ENG_REGISTER_TYPE(UIHorizontalLayout);
ENG_REGISTER_TYPE(UIVerticalLayout);
ENG_REGISTER_TYPE(UILinearLayout);
