/*
 * Lays out a tree of UI nodes in two stages, measuring and then placing. FindChildren links the
 * tree first. Layout then repeats passes over both axes until sizes and alignments are final or
 * the passes run out, and ApplyPositions moves the transforms from the top down and informs
 * contents and touch areas. The finalised flags tie the stages together: Layout does nothing on a
 * node marked final, so changed settings need Unfinalise or Relayout. FindTouchHandler walks the
 * same tree to find who takes a touch.
 */
#include "game/ui/UILayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/touch/GameTouch.h"
#include "game/ui/UICamera.h"
#include "game/ui/UILayoutContent.h"
#include "game/ui/UITouchable.h"

namespace {

// A MatchParent node under a WrapContent parent on the same axis: the pass
// that meets it is abandoned and Layout reports it; it never leaves Layout.
struct MatchParentInsideWrapContent : std::runtime_error {
    MatchParentInsideWrapContent() : std::runtime_error("Can't have MatchParent inside WrapContent") {}
};

float AxisPart(eng::Vector2 v, UILayout::Axis axis) { return axis == UILayout::Axis::X ? v.x : v.y; }

} // namespace

void UILayout::Reflect(eng::TypeBuilder<UILayout>& t) {
    t.Base<eng::Behaviour>()
        .Field("layoutWidthMode", &UILayout::layoutWidthMode)
        .Field("layoutWidth", &UILayout::layoutWidth)
        .Field("layoutHeightMode", &UILayout::layoutHeightMode)
        .Field("layoutHeight", &UILayout::layoutHeight)
        .Field("layoutMarginTop", &UILayout::layoutMarginTop)
        .Field("layoutMarginBottom", &UILayout::layoutMarginBottom)
        .Field("layoutMarginLeft", &UILayout::layoutMarginLeft)
        .Field("layoutMarginRight", &UILayout::layoutMarginRight)
        .Field("horizontalAlignMode", &UILayout::horizontalAlignMode)
        .Field("verticalAlignMode", &UILayout::verticalAlignMode)
        .Field("opacity", &UILayout::opacity)
        .Field("layoutHeightScale", &UILayout::layoutHeightScale)
        .Animatable("opacity", &UILayout::opacity);
}

void UILayout::Awake() {
    FindOwnComponents();
    ReloadCentre();
    if (_layoutFinalised) ApplyPositions(GetLayoutOpacity());
}

// _centre caches the world position. SetCentre compares against it and skips equal values, so it
// must be reloaded whenever something else has moved the transform.
void UILayout::ReloadCentre() { _centre = transform()->position(); }

// ---- the tree ------------------------------------------------------------------------------

void UILayout::FindOwnComponents() {
    if (!_touchable) _touchable = gameObject()->GetComponent<UITouchable>();
    if (!_animationComponent) {
        _animationComponent = gameObject()->GetComponent<eng::Animation>();
        _hasAnimation = _animationComponent.get() != nullptr;
    }
}

// Rebuilds the links of the whole subtree. Content and child layouts are looked for on direct
// child objects only, so a child object without a UILayout ends the walk there and layouts below
// it are not reached.
void UILayout::FindChildren() {
    // Components added after this one woke (code-built trees) are found here too.
    FindOwnComponents();
    _content = nullptr;
    _childLayouts.clear();
    // The nearest camera above becomes the root; the node itself is not tested. If none is found,
    // the earlier root stays.
    for (UILayout* p = _parentLayout.get(); p; p = p->_parentLayout.get()) {
        if (auto* camera = dynamic_cast<UICamera*>(p)) {
            _rootLayout = camera;
            break;
        }
    }
    for (eng::Transform* child : transform()->children()) {
        eng::GameObject* go = child->gameObject();
        if (auto* c = go->GetComponent<UILayoutContent>()) {
            if (_content && _content.get() != c)
                D::Error("UILayout " + objectName() + " has more than one content object (" + c->objectName() + " and " +
                             _content->objectName() + ")",
                         this);
            // With several content objects the last one found is used.
            _content = c;
        }
        if (auto* layout = go->GetComponent<UILayout>()) {
            // The parent link must be set before the recursion, because the child walks up through
            // it to find its root.
            layout->_parentLayout = this;
            _childLayouts.emplace_back(layout);
            layout->FindChildren();
        }
    }
    UpdateChildZOrder();
}

void UILayout::AddChild(UILayout* layout) {
    if (!layout) return;
    layout->_parentLayout = this;
    layout->_rootLayout = _rootLayout;
    layout->transform()->SetParent(transform(), false);
    // The child starts at the parent's origin, which also gives it a local z of 0 for the sort
    // below. No layout runs here, so it stays there until a later one places it.
    layout->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    layout->ReloadCentre();
    _childLayouts.emplace_back(layout);
    UpdateChildZOrder();
}

UILayout* UILayout::RemoveChild(int index) {
    if (index < 0 || index >= childLayoutCount()) {
        D::Error("UILayout " + objectName() + " has no child " + std::to_string(index) + " to remove", this);
        return nullptr;
    }
    // The slot may hold a node that no longer exists. It is erased all the same, and null is
    // returned.
    UILayout* child = _childLayouts[index].get();
    _childLayouts.erase(_childLayouts.begin() + index);
    if (child) {
        child->transform()->SetParent(nullptr, true);
        child->_parentLayout = nullptr;
    }
    UpdateChildZOrder();
    return child;
}

UILayout* UILayout::GetChild(int index) const {
    return index >= 0 && index < childLayoutCount() ? _childLayouts[index].get() : nullptr;
}

void UILayout::UpdateChildZOrder() {
    // A sorted copy, so that the child indices used by GetChild and RemoveChild keep their order.
    // It is not refreshed when a child's z changes later.
    _childZOrder = _childLayouts;
    std::sort(_childZOrder.begin(), _childZOrder.end(), [](const eng::Ref<UILayout>& a, const eng::Ref<UILayout>& b) {
        const float za = a ? a->transform()->localPosition().z : 0.0f;
        const float zb = b ? b->transform()->localPosition().z : 0.0f;
        return za < zb;
    });
}

// ---- measuring -----------------------------------------------------------------------------

bool UILayout::LayoutX() { return LayoutAxis(Axis::X); }
bool UILayout::LayoutY() { return LayoutAxis(Axis::Y); }

// Measures and aligns this node on one axis, then does the same for its children. True means the
// whole subtree is final on that axis; false asks RunPasses for another pass.
bool UILayout::LayoutAxis(Axis axis) {
    const bool x = axis == Axis::X;
    bool& sizeFinal = x ? _widthFinalised : _heightFinalised;
    switch (GetSizeMode(axis)) {
    case SizeMode::Fixed: sizeFinal = true; break;
    case SizeMode::WrapContent: {
        // Starts from the present size, which GetContentSize hands back when a child is still
        // open, so SetSize then changes nothing.
        float size = GetSize(axis);
        sizeFinal = x ? GetContentWidth(size) : GetContentHeight(size);
        SetSize(axis, size);
        break;
    }
    case SizeMode::MatchParent: {
        UILayout* parent = _parentLayout.get();
        // A node without a parent has nothing to match: it keeps its size.
        if (!parent) {
            sizeFinal = true;
            break;
        }
        // The parent would take its size from the child and the child from the parent, which no
        // number of passes can settle.
        if (parent->GetSizeMode(axis) == SizeMode::WrapContent) throw MatchParentInsideWrapContent();
        // A parent of 400 with margins of 10 and 20 gives 370. The value is written even while the
        // parent is open, but it counts as final only once the parent's does.
        SetSize(axis, parent->GetSize(axis) - (GetMargin(axis, Margin::Lower) + GetMargin(axis, Margin::Upper)));
        sizeFinal = x ? parent->_widthFinalised : parent->_heightFinalised;
        break;
    }
    }
    // Alignment comes after the size, because centring waits for the node's own size to be final.
    Align(axis);
    bool result = (x ? _xLayoutFinalised : _yLayoutFinalised) && sizeFinal;
    // Every child is measured, whatever the ones before it said.
    for (const auto& child : _childLayouts)
        if (UILayout* c = child.get()) result = c->Layout(axis) && result;
    // This looks at the node's own flags on both axes. The children's state travels in the return
    // value instead.
    _layoutFinalised = _xLayoutFinalised && _widthFinalised && _yLayoutFinalised && _heightFinalised;
    return result;
}

bool UILayout::GetContentWidth(float& width) { return GetContentSize(Axis::X, width); }
bool UILayout::GetContentHeight(float& height) { return GetContentSize(Axis::Y, height); }

// The size is the largest single demand, not a sum, since children may overlap. Content of 80 and
// a child of 100 with margins of 5 and 5 give 110.
bool UILayout::GetContentSize(Axis axis, float& size) {
    const bool x = axis == Axis::X;
    float running = _content ? AxisPart(_content->contentSize(), axis) : 0.0f;
    for (const auto& ref : _childLayouts) {
        UILayout* child = ref.get();
        // An inactive child takes no room in its parent, although LayoutAxis still measures it.
        if (!child || !child->isActiveAndEnabled()) continue;
        bool& childFinal = x ? child->_widthFinalised : child->_heightFinalised;
        // An open child gets one try at measuring here. If it stays open, the parent reports false
        // and waits for the next pass.
        if (!childFinal) child->Layout(axis);
        if (!childFinal) {
            size = GetSize(axis);
            return false;
        }
        running = std::max(running, child->GetSize(axis) + child->GetMargin(axis, Margin::Lower) +
                                        child->GetMargin(axis, Margin::Upper));
    }
    size = running;
    return true;
}

void UILayout::AlignX() { Align(Axis::X); }
void UILayout::AlignY() { Align(Axis::Y); }

// Turns the align mode into an offset from a parent edge, which ApplyPositions reads. A node
// without a parent needs no offset and is final at once.
void UILayout::Align(Axis axis) {
    const bool x = axis == Axis::X;
    if (UILayout* parent = _parentLayout.get()) {
        float& anchor = x ? _anchorParentOffset.x : _anchorParentOffset.y;
        const int mode = x ? static_cast<int>(horizontalAlignMode) : static_cast<int>(verticalAlignMode);
        // The test relies on ParentCentre having the value 1 in both enums; renumbering either one
        // would break it.
        if (mode == 1) { // ParentCentre on either axis
            const bool ownFinal = x ? _widthFinalised : _heightFinalised;
            const bool parentFinal = x ? parent->_widthFinalised : parent->_heightFinalised;
            // Leaves the axis flag unset, so a later call tries again.
            if (!ownFinal || !parentFinal) return;
            // Half the parent's size, so the centre modes ignore the margins: in a parent 300 wide
            // the offset is 150, which lands on its centre.
            anchor = parent->GetSize(axis) * 0.5f;
        } else if (x) {
            anchor = horizontalAlignMode == HorizontalAlignMode::ParentRight ? layoutMarginRight : layoutMarginLeft;
        } else {
            anchor = verticalAlignMode == VerticalAlignMode::ParentBottom ? layoutMarginBottom : layoutMarginTop;
        }
    }
    (x ? _xLayoutFinalised : _yLayoutFinalised) = true;
}

void UILayout::Layout() {
    // A MatchParent node cannot start a layout, as its size comes from above; it is laid out when
    // an ancestor is.
    if (_layoutFinalised || layoutWidthMode == SizeMode::MatchParent || layoutHeightMode == SizeMode::MatchParent) return;
    try {
        RunPasses();
    } catch (const MatchParentInsideWrapContent& e) {
        _layoutFailed = true;
        // Said once until a layout from here succeeds, not every frame it is retried.
        if (!_reportedFailure)
            D::Error("UILayout " + objectName() + ": " + e.what() + "; nothing is laid out", this);
        _reportedFailure = true;
        return;
    }
    ApplyPositions(opacity);
}

void UILayout::RunPasses() {
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        _lastPassCount = pass + 1;
        _layoutFinalised = true;
        const bool x = LayoutX();
        _layoutFinalised = x;
        // Y runs even when X is still open, so both axes advance in each pass.
        const bool y = LayoutY();
        // Replaces the flag LayoutAxis left, which covers this node alone, with the result for the
        // whole subtree.
        _layoutFinalised = x && y;
        if (x && y) {
            _layoutFailed = false;
            _reportedFailure = false;
            return;
        }
    }
    // Running out of passes does not throw, so Layout goes on to ApplyPositions, which skips nodes
    // with an unaligned axis.
    _layoutFailed = true;
    if (!_reportedFailure)
        D::Error("UILayout " + objectName() + " did not settle in " + std::to_string(kMaxLayoutPasses) +
                     " passes; what is final is placed",
                 this);
    _reportedFailure = true;
}

// Clears the flags of the whole subtree but keeps the sizes, which serve as starting values for
// the next measuring.
void UILayout::Unfinalise() {
    _widthFinalised = _heightFinalised = _xLayoutFinalised = _yLayoutFinalised = _layoutFinalised = false;
    ReloadCentre();
    for (const auto& child : _childLayouts)
        if (UILayout* c = child.get()) c->Unfinalise();
}

void UILayout::Relayout() {
    Unfinalise();
    Layout();
}

// Reports whether the subtree can stay as it is. A playing clip may change layout values, so it
// opens its node and, through the return value, the ancestors up to the node this was called on.
// The measured size and alignment flags are left alone.
bool UILayout::UpdateIsFinalised() {
    eng::Animation* animation = _hasAnimation ? _animationComponent.get() : nullptr;
    if (animation && animation->isPlaying()) {
        _layoutFinalised = false;
        _isAnimating = true;
    } else {
        // One more pass after a clip ends carries its last values.
        if (_isAnimating) _layoutFinalised = false;
        _isAnimating = false;
    }
    bool all = _layoutFinalised;
    for (const auto& child : _childLayouts)
        if (UILayout* c = child.get()) all = c->UpdateIsFinalised() && all;
    _layoutFinalised = all;
    return _layoutFinalised;
}

// ---- arranging -----------------------------------------------------------------------------

void UILayout::ApplyPositions(float parentOpacity) {
    // Moving the parent has moved this transform too, so the cached centre is out of date by now.
    ReloadCentre();
    if (UILayoutContent* c = _content.get()) c->SetOpacity(opacity * parentOpacity);
    // A node that is not aligned keeps its place, and its children are not visited either. Its
    // content has already received the opacity.
    if (!_xLayoutFinalised || !_yLayoutFinalised) return;
    if (UILayout* p = _parentLayout.get()) {
        const eng::Vector3 pc = p->_centre;
        const float pw = p->layoutWidth, ph = p->layoutHeight;
        const eng::Vector2 a = _anchorParentOffset;
        switch (horizontalAlignMode) {
        // Offsets count inwards from the parent's edge. With a parent 200 wide centred on 0, a
        // margin of 10 and an own width of 50, left gives 10 - 100 + 25 = -65 and right gives 100
        // - 10 - 25 = 65.
        case HorizontalAlignMode::ParentLeft: SetPosX(a.x + (pc.x - pw * 0.5f) + layoutWidth * 0.5f); break;
        case HorizontalAlignMode::ParentCentre: SetPosX(a.x + (pc.x - pw * 0.5f)); break;
        case HorizontalAlignMode::ParentRight: SetPosX((pc.x + pw * 0.5f) - a.x - layoutWidth * 0.5f); break;
        }
        switch (verticalAlignMode) {
        case VerticalAlignMode::ParentBottom: SetPosY(a.y + (pc.y - ph * 0.5f) + layoutHeight * 0.5f); break;
        case VerticalAlignMode::ParentCentre: SetPosY((pc.y + ph * 0.5f) - a.y); break;
        // Y grows upwards, so the top is the parent's centre plus half its height. With a height
        // of 100 around 0, a margin of 10 and an own height of 20 the centre lands at 30.
        case VerticalAlignMode::ParentTop: SetPosY((pc.y + ph * 0.5f) - a.y - layoutHeight * 0.5f); break;
        }
    }
    if (UILayoutContent* c = _content.get()) {
        const eng::Vector2 size = layoutSize();
        if (c->size() != size) c->SetSize(size);
        // Called even when the size is unchanged, because the content may depend on the position,
        // as UIImage does when it snaps to pixels.
        c->UpdateRect(*this);
    }
    // The touch area follows once the node has its new centre and size.
    if (UITouchable* t = _touchable.get()) t->UpdateTouchRect(*this);
    for (const auto& child : _childLayouts)
        if (UILayout* c = child.get()) c->ApplyPositions(opacity * parentOpacity);
}

void UILayout::SetPosX(float x) { SetCentre({x, _centre.y, 0.0f}); }

void UILayout::SetPosY(float y) { SetCentre({_centre.x, y, 0.0f}); }

void UILayout::SetCentre(eng::Vector3 c) {
    if (c.x == _centre.x && c.y == _centre.y) return;
    _centre.x = c.x;
    _centre.y = c.y;
    // The z passed in is ignored and the transform's own is kept, so placing a node does not
    // change its depth.
    _centre.z = transform()->position().z;
    transform()->SetPosition(_centre);
}

// ---- axis-neutral access -------------------------------------------------------------------

void UILayout::SetAlignMode(Axis axis, AlignMode mode) {
    if (axis == Axis::X) {
        switch (mode) {
        case AlignMode::ParentMin: horizontalAlignMode = HorizontalAlignMode::ParentLeft; break;
        case AlignMode::ParentCentre: horizontalAlignMode = HorizontalAlignMode::ParentCentre; break;
        case AlignMode::ParentMax: horizontalAlignMode = HorizontalAlignMode::ParentRight; break;
        }
    } else {
        switch (mode) {
        case AlignMode::ParentMin: verticalAlignMode = VerticalAlignMode::ParentBottom; break;
        case AlignMode::ParentCentre: verticalAlignMode = VerticalAlignMode::ParentCentre; break;
        case AlignMode::ParentMax: verticalAlignMode = VerticalAlignMode::ParentTop; break;
        }
    }
}

void UILayout::SetMargin(Axis axis, Margin margin, float value) {
    // Lower is left on X and bottom on Y, matching ParentMin.
    if (axis == Axis::X) (margin == Margin::Lower ? layoutMarginLeft : layoutMarginRight) = value;
    else (margin == Margin::Lower ? layoutMarginBottom : layoutMarginTop) = value;
}

float UILayout::GetMargin(Axis axis, Margin margin) const {
    if (axis == Axis::X) return margin == Margin::Lower ? layoutMarginLeft : layoutMarginRight;
    return margin == Margin::Lower ? layoutMarginBottom : layoutMarginTop;
}

// The product of this node's opacity and those of its ancestors: 0.5 under a parent of 0.5 gives
// 0.25.
float UILayout::GetLayoutOpacity() const {
    float o = opacity;
    for (UILayout* p = _parentLayout.get(); p; p = p->_parentLayout.get()) o *= p->opacity;
    return o;
}

void UILayout::OnLanguageChanged() {
    // The content is told before the children. Text may change size in the process, but no layout
    // is started here.
    if (UILayoutContent* c = _content.get()) c->OnLanguageChanged();
    for (const auto& child : _childLayouts)
        if (UILayout* c = child.get()) c->OnLanguageChanged();
}

void UILayout::SanityCheck() const {
    const eng::Vector3 p = transform()->position();
    // A difference means the transform was moved without ReloadCentre, so positions worked out
    // from _centre would be off.
    if (std::fabs(p.x - _centre.x) > 0.0001f) D::Error(objectName() + " Mismatched X pos", this);
    if (std::fabs(p.y - _centre.y) > 0.0001f) D::Error(objectName() + " Mismatched Y pos", this);
}

// ---- the hit test's walk -------------------------------------------------------------------

UITouchable* UILayout::FindTouchHandler(eng::Vector3 point, GameTouch& touch) {
    // The node's own touchable comes first: if it accepts, the children are not asked.
    if (UITouchable* own = _touchable.get(); own && own->AcceptTouch(eng::Vector2(point.x, point.y), touch)) return own;
    UITouchable* best = nullptr;
    float bestZ = std::numeric_limits<float>::max();
    for (const auto& ref : _childZOrder) {
        UILayout* child = ref.get();
        // A hidden or fully clear child is skipped together with everything below it.
        if (!child || !child->gameObject()->activeSelf() || child->opacity <= 0.0f) continue;
        UITouchable* found = child->FindTouchHandler(point, touch);
        if (!found) continue;
        // Candidates come from different depths of the tree, so their world z is compared, not the
        // local z used for sorting. The smallest wins, and on a tie the touch rectangles decide.
        const float z = found->transform()->position().z;
        if (z < bestZ || (z == bestZ && best && UITouchable::PosMoreInAThanB(point, found->touchRect(), best->touchRect()))) {
            best = found;
            bestZ = z;
        }
    }
    return best;
}

ENG_REGISTER_ENUM(UILayout::SizeMode, {{"MatchParent", UILayout::SizeMode::MatchParent},
                                       {"WrapContent", UILayout::SizeMode::WrapContent},
                                       {"Fixed", UILayout::SizeMode::Fixed}});
ENG_REGISTER_ENUM(UILayout::HorizontalAlignMode, {{"ParentLeft", UILayout::HorizontalAlignMode::ParentLeft},
                                                  {"ParentCentre", UILayout::HorizontalAlignMode::ParentCentre},
                                                  {"ParentRight", UILayout::HorizontalAlignMode::ParentRight}});
ENG_REGISTER_ENUM(UILayout::VerticalAlignMode, {{"ParentTop", UILayout::VerticalAlignMode::ParentTop},
                                                {"ParentCentre", UILayout::VerticalAlignMode::ParentCentre},
                                                {"ParentBottom", UILayout::VerticalAlignMode::ParentBottom}});
ENG_REGISTER_ENUM(UILayout::AlignMode, {{"ParentMin", UILayout::AlignMode::ParentMin},
                                        {"ParentCentre", UILayout::AlignMode::ParentCentre},
                                        {"ParentMax", UILayout::AlignMode::ParentMax}});
ENG_REGISTER_ENUM(UILayout::Axis, {{"X", UILayout::Axis::X}, {"Y", UILayout::Axis::Y}});
ENG_REGISTER_TYPE(UILayout);
