/*
 * Switches off the parent object in Start unless this is a development build, taking the siblings
 * under that parent with it; an object without a parent changes nothing.
 */
#include "game/menus/SettingsController.h"

#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void SettingsController::Reflect(eng::TypeBuilder<SettingsController>& t) { t.Base<eng::Behaviour>(); }

void SettingsController::Start() {
    if (eng::Application::isDevelopmentBuild()) return;
    if (eng::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

ENG_REGISTER_TYPE(SettingsController);
