/*
 * Decides whether a point in UI space reaches a touchable. UpdateTouchRect stores the layout's
 * grown rectangle, and the point tests compare against that stored copy before the base class's
 * own acceptance is asked. A changed margin therefore counts only from the next update.
 */
#include "game/ui/UITouchable.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/ui/UILayout.h"

void UITouchable::Reflect(eng::TypeBuilder<UITouchable>& t) {
    t.Base<GameTouchable>()
        .Field("touchMargin", &UITouchable::touchMargin)
        .Field("touchableOpacity", &UITouchable::touchableOpacity);
}

void UITouchable::Start() {
    if (OrientationOverrideManager::IsLandscape()) touchMargin = std::min(touchMargin, kLandscapeMaxTouchMargin);
}

void UITouchable::UpdateTouchRect(UILayout& layout) {
    // The size grows by twice the margin because the origin moves out by one: x 50, width 100 and
    // margin 16 span 34 to 166.
    _touchRect = {layout.left() - touchMargin, layout.bottom() - touchMargin, layout.layoutWidth + 2.0f * touchMargin,
                  layout.layoutHeight + 2.0f * touchMargin};
}

bool UITouchable::Reaches(eng::Vector2 point) const {
    if (auto* layout = gameObject()->GetComponent<UILayout>(); layout && layout->GetLayoutOpacity() < touchableOpacity)
        return false;
    if (!isActiveAndEnabled()) return false;
    // The upper edges are exclusive, so the initial zero-sized rectangle holds no point.
    return point.x >= _touchRect.xMin() && point.x < _touchRect.xMax() && point.y >= _touchRect.yMin() &&
           point.y < _touchRect.yMax();
}

bool UITouchable::AcceptTouch(eng::Vector2 point, GameTouch& touch) { return Reaches(point) && AcceptTouch(touch); }

bool UITouchable::AcceptHover(eng::Vector2 point) { return Reaches(point) && AcceptHover(); }

bool UITouchable::PosMoreInAThanB(eng::Vector3 pos, const eng::Rect& a, const eng::Rect& b) {
    const eng::Vector2 ca = a.center(), cb = b.center();
    const bool oneWide = a.width > a.height || b.width > b.height;
    const bool xOverlap = b.xMin() <= a.xMax() && b.xMax() >= a.xMin();
    bool useY;
    if (oneWide && xOverlap) useY = true;
    else useY = std::fabs(ca.y - cb.y) > std::fabs(ca.x - cb.x);
    // Compares signed distances to the edges, negative inside: with centres 0 and 60, heights 100
    // and 40, y 40 gives -10 against 0, so A wins. A tie returns false.
    if (useY)
        return (std::fabs(pos.y - ca.y) - a.height * 0.5f) < (std::fabs(pos.y - cb.y) - b.height * 0.5f);
    return (std::fabs(pos.x - ca.x) - a.width * 0.5f) < (std::fabs(pos.x - cb.x) - b.width * 0.5f);
}

ENG_REGISTER_TYPE(UITouchable);
