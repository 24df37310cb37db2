#include "game/ui/UITouchable.h"

#include "engine/scene/Reflect.h"

void UITouchable::Reflect(eng::TypeBuilder<UITouchable>& t) {
    t.Base<GameTouchable>().Field("screenRect", &UITouchable::screenRect);
}

ENG_REGISTER_TYPE(UITouchable);
