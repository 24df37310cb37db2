#pragma once
// What the touch hub asks of the UI (UITouchHandler answers it): the object
// of the UI touchable under a touch, and under the mouse pointer. The hub
// reaches the UI through this interface only, so the touch library does not
// depend on the UI's.
namespace eng { class GameObject; }

class GameTouch;

class IUITouchHandler {
public:
    virtual ~IUITouchHandler() = default;
    virtual eng::GameObject* HitTest(GameTouch& touch) = 0;
    virtual eng::GameObject* HitTestHover(float x, float y) = 0;
};
