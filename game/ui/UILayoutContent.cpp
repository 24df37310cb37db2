/*
 * Registers the content widget base, the page controller hooks and the scene marker for
 * reflection, none of them exposing fields of its own.
 */
#include "game/ui/UILayoutContent.h"

#include "engine/scene/Reflect.h"

void UILayoutContent::Reflect(eng::TypeBuilder<UILayoutContent>& t) { t.Base<eng::Behaviour>(); }
void UIViewController::Reflect(eng::TypeBuilder<UIViewController>& t) { t.Base<eng::Behaviour>(); }
void UIScene::Reflect(eng::TypeBuilder<UIScene>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(UILayoutContent);
ENG_REGISTER_TYPE(UIViewController);
ENG_REGISTER_TYPE(UIScene);
