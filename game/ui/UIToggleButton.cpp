/*
 * Exposes the toggle's state to reflection under the name "selected".
 */
#include "game/ui/UIToggleButton.h"

#include "engine/scene/Reflect.h"

void UIToggleButton::Reflect(eng::TypeBuilder<UIToggleButton>& t) {
    t.Base<eng::Behaviour>().Field("selected", &UIToggleButton::selected);
}

ENG_REGISTER_TYPE(UIToggleButton);
