#pragma once
// Scene-wide lighting: the ambient colour lit shaders add. Process-wide and resettable.
#include "engine/math/Math.h"

namespace eng {

class RenderSettings {
public:
    // (0.2, 0.2, 0.2) unless set.
    static Color ambientLight();
    static void SetAmbientLight(Color c);
    static void Reset();
};

} // namespace eng
