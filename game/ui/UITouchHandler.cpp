#include "game/ui/UITouchHandler.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/touch/GameTouch.h"
#include "game/ui/UITouchable.h"

void UITouchHandler::Reflect(eng::TypeBuilder<UITouchHandler>& t) { t.Base<eng::Behaviour>(); }

eng::GameObject* UITouchHandler::HitTest(GameTouch& touch) {
    for (UITouchable* ui : gameObject()->GetComponentsInChildren<UITouchable>()) {
        if (ui->screenRect.Contains(touch.pos) && ui->AcceptTouch(touch)) return ui->gameObject();
    }
    return nullptr;
}

eng::GameObject* UITouchHandler::HitTestHover(float, float) {
    GameTouch hover(1000);
    hover.tapCount = 1;
    hover.phase = eng::TouchPhase::Began;
    eng::Vector3 mouse = eng::Input::mousePosition();
    hover.pos = hover.lastPos = hover.initialPos = eng::Vector2(mouse.x, mouse.y);
    return HitTest(hover);
}

ENG_REGISTER_TYPE(UITouchHandler);
