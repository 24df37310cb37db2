#pragma once
// The UI hit test the touch hub asks first for every new touch.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/touch/IUITouchHandler.h"

namespace eng {
template <class T> class TypeBuilder;
class GameObject;
}

class GameTouch;

// Stand-in: searches the UI touchables under its object, in scene order, for
// the first whose screen rectangle holds the touch and that accepts it; the
// layout tree's own search comes later.
class UITouchHandler : public eng::Behaviour, public IUITouchHandler {
public:
    static void Reflect(eng::TypeBuilder<UITouchHandler>& t);

    // The object of the UI touchable that takes the touch, or none.
    eng::GameObject* HitTest(GameTouch& touch) override;
    // The same for the mouse pointer (the arguments are not used).
    eng::GameObject* HitTestHover(float x, float y) override;
};
