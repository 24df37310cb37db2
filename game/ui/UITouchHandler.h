#pragma once
// The UI hit test the touch hub asks first for every new touch and for the
// hovering mouse pointer: it converts the touch into UI space and walks the
// layout tree of the UI root on its object.
#include <memory>

#include "engine/scene/Behaviour.h"
#include "game/touch/IUITouchHandler.h"

namespace eng {
template <class T> class TypeBuilder;
class GameObject;
}

class GameTouch;

class UITouchHandler : public eng::Behaviour, public IUITouchHandler {
public:
    static void Reflect(eng::TypeBuilder<UITouchHandler>& t);
    // The id of the one touch record the hover test reuses.
    static constexpr int kFakeTouchId = 1000;

    void Awake() override;

    // The object of the UI touchable that takes the touch, or none.
    eng::GameObject* HitTest(GameTouch& touch) override;
    // The same for the mouse pointer as a touch that begins (the arguments are not used).
    eng::GameObject* HitTestHover(float x, float y) override;

private:
    std::shared_ptr<GameTouch> _fakeTouch;
};
