/*
 * Turns wheel movement, or a value set from outside, into a scroll offset and applies it as a
 * negative top margin on the content node. Update works out a step and clamps the result;
 * OnScrollValueChanged then lays the content out again and refreshes the marker from the ratio of
 * viewport to content.
 */
#include "game/ui/UIScrollView.h"

#include <algorithm>
#include <charconv>

#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/ui/UILayout.h"

void UIScrollView::Reflect(eng::TypeBuilder<UIScrollView>& t) {
    t.Base<eng::Behaviour>()
        .Field("viewport", &UIScrollView::viewport)
        .Field("content", &UIScrollView::content)
        .Field("scrollBarBackdrop", &UIScrollView::scrollBarBackdrop)
        .Field("scrollBarMarker", &UIScrollView::scrollBarMarker)
        .Field("_scrollValue", &UIScrollView::_scrollValue)
        .Field("debugScrollSpeed", &UIScrollView::debugScrollSpeed)
        .Field("debugScrollDown", &UIScrollView::debugScrollDown)
        .Field("mouseScrollSensitivity", &UIScrollView::mouseScrollSensitivity)
        .Message("SetScrollValue", &UIScrollView::SetScrollValueText);
}

void UIScrollView::Update() {
    UILayout* view = viewport.get();
    UILayout* inner = content.get();
    if (!view || !inner) return;
    const float contentHeight = inner->layoutHeight, viewHeight = view->layoutHeight;
    float step = 0.0f;
    if (debugScrollSpeed > 0.0f && contentHeight > viewHeight) {
        const bool down = debugScrollDown;
        const bool beyondUpper = _scrollValue > contentHeight - viewHeight;
        if (beyondUpper || _scrollValue < 0.0f) debugScrollDown = !beyondUpper;
        step = (down ? 1.0f : -1.0f) * eng::Time::deltaTime() * debugScrollSpeed;
    }
    const float wheel = eng::Input::mouseScrollDelta().y;
    // The wheel replaces the automatic step instead of adding to it, and is ignored while the
    // viewport is fully transparent. The sign flips: a delta of -1 at sensitivity 20 raises the
    // scroll value by 20.
    if (view->GetLayoutOpacity() > 0.0f && wheel != 0.0f) step = -wheel * mouseScrollSensitivity;
    if (step != 0.0f) {
        // The inner max keeps the clamp range valid when the content is shorter than the viewport:
        // 80 in 100 gives 0 to 0, not 0 to -20.
        _scrollValue = std::clamp(_scrollValue + step, 0.0f, std::max(0.0f, contentHeight - viewHeight));
        OnScrollValueChanged();
    } else if (!_hasUpdatedScrollBar) {
        UpdateScrollBar();
    }
}

void UIScrollView::SetScrollValue(float value) {
    _scrollValue = value;
    OnScrollValueChanged();
}

void UIScrollView::SetScrollValueText(const std::string& value) {
    float v = 0.0f;
    // Text that does not start with a number leaves v at 0, which scrolls to the top.
    std::from_chars(value.data(), value.data() + value.size(), v);
    SetScrollValue(v);
}

void UIScrollView::OnScrollValueChanged() {
    if (UILayout* inner = content.get()) {
        inner->layoutMarginTop = -_scrollValue;
        // A plain Layout returns at once on a finalised node, so the new margin needs Relayout to
        // show.
        inner->Relayout();
    }
    UpdateScrollBar();
}

void UIScrollView::UpdateScrollBar() {
    UILayout* marker = scrollBarMarker.get();
    UILayout* view = viewport.get();
    UILayout* inner = content.get();
    if (!marker || !view || !inner) return;
    const float viewHeight = view->layoutHeight, contentHeight = inner->layoutHeight;
    // Content with no height is all in view: the marker fills the bar from the top.
    if (contentHeight <= 0.0f) {
        marker->layoutHeight = viewHeight;
        marker->layoutMarginTop = 0.0f;
    } else {
        // With content 400, viewport 100 and scroll 300 the marker is 25 high at margin 75, so it
        // ends at exactly 100.
        marker->layoutHeight = viewHeight * std::min(1.0f, viewHeight / contentHeight);
        marker->layoutMarginTop = _scrollValue / contentHeight * viewHeight;
    }
    marker->Relayout();
}

ENG_REGISTER_TYPE(UIScrollView);
