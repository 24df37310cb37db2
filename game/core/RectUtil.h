#pragma once
// Rectangle tests on (x, y, width, height) rectangles.
#include "engine/math/Math.h"

class RectUtil {
public:
    // Whether two axis-aligned rectangles overlap; touching edges count.
    static bool Intersects(const eng::Rect& a, const eng::Rect& b);
};
