/*
 * Answers hit tests by converting a screen position into UI space with the UICamera on the same
 * object and asking that camera for a touchable. A hover query is first dressed up as a touch that
 * has just begun, so both queries take one path.
 */
#include "game/ui/UITouchHandler.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/touch/GameTouch.h"
#include "game/ui/UICamera.h"
#include "game/ui/UITouchable.h"

void UITouchHandler::Reflect(eng::TypeBuilder<UITouchHandler>& t) { t.Base<eng::Behaviour>(); }

void UITouchHandler::Awake() { _fakeTouch = std::make_shared<GameTouch>(kFakeTouchId); }

eng::GameObject* UITouchHandler::HitTest(GameTouch& touch) {
    UICamera* root = gameObject()->GetComponent<UICamera>();
    if (!root) return nullptr;
    const eng::Vector2 p = root->ScreenToDPPoint({touch.pos.x, touch.pos.y, 0.0f});
    UITouchable* found = root->FindTouchHandler({p.x, p.y, 0.0f}, touch);
    return found ? found->gameObject() : nullptr;
}

eng::GameObject* UITouchHandler::HitTestHover(float, float) {
    // Creates the record when Awake has not run yet, since the lines below write through it.
    if (!_fakeTouch) _fakeTouch = std::make_shared<GameTouch>(kFakeTouchId);
    const eng::Vector3 mouse = eng::Input::mousePosition();
    _fakeTouch->pos = _fakeTouch->lastPos = _fakeTouch->initialPos = eng::Vector2(mouse.x, mouse.y);
    _fakeTouch->tapCount = 1;
    _fakeTouch->phase = eng::TouchPhase::Began;
    return HitTest(*_fakeTouch);
}

ENG_REGISTER_TYPE(UITouchHandler);
