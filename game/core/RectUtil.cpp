/*
 * Finds an overlap by ruling out a gap on either axis.
 */
#include "game/core/RectUtil.h"

bool RectUtil::Intersects(const eng::Rect& a, const eng::Rect& b) {
    return !(a.yMin() > b.yMax() || a.xMax() < b.xMin() || a.xMin() > b.xMax() || a.yMax() < b.yMin());
}
