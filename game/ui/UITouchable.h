#pragma once
// The touchable of a UI object.
#include "engine/math/Math.h"
#include "game/touch/GameTouchable.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: takes touches inside its scene-set screen rectangle (pixels); the UI layout tree comes later.
class UITouchable : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<UITouchable>& t);

    eng::Rect screenRect{0.0f, 0.0f, 0.0f, 0.0f};
};
