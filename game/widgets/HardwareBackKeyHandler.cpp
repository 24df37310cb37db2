/*
 * Start caches the button, its layout and the touch hub; Update then decides afresh each frame
 * whether the back key may act and, if so, runs the button's actions without any touch.
 * handlerActive is thus an output of Update, and a value loaded from data lasts until the first
 * one. HardwareExitHandler is a separate behaviour that finds its touch hub the same way.
 */
#include "game/widgets/HardwareBackKeyHandler.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/touch/TouchHandler.h"
#include "game/ui/UICamera.h"
#include "game/ui/UILayout.h"
#include "game/widgets/UIButton.h"

namespace {
// The hub on the main camera wins over any other in the world. The result can be null, which
// Update takes as input being on.
TouchHandler* FindTouchHub() {
    if (eng::Camera* main = eng::Camera::main())
        if (auto* hub = main->gameObject()->GetComponent<TouchHandler>()) return hub;
    return eng::FindObjectOfType<TouchHandler>();
}
} // namespace

void HardwareBackKeyHandler::Reflect(eng::TypeBuilder<HardwareBackKeyHandler>& t) {
    t.Base<eng::Behaviour>().Field("handlerActive", &HardwareBackKeyHandler::handlerActive);
}

void HardwareBackKeyHandler::Start() {
    _buttonLayout = gameObject()->GetComponent<UILayout>();
    _button = gameObject()->GetComponent<UIButton>();
    _touchHandler = FindTouchHub();
}

bool HardwareBackKeyHandler::IsVisible() const {
    for (const UILayout* node = _buttonLayout.get(); node; node = node->parentLayout()) {
        // The comparison is exact, so a page still fading at 0.99 counts as hidden. The root's own
        // opacity is not tested, because the walk stops at its direct child.
        if (node->opacity != 1.0f) return false;
        const UILayout* parent = node->parentLayout();
        // Without the null test, a node with neither parent nor root would match null to null and
        // pass as visible. A chain that ends before reaching the root is not visible.
        if (parent && parent == static_cast<const UILayout*>(node->rootLayout())) return true;
    }
    return false;
}

void HardwareBackKeyHandler::Update() {
    const TouchHandler* hub = _touchHandler.get();
    if ((hub && hub->touchDisabled()) || !_button || !IsVisible()) {
        handlerActive = false;
    } else {
        handlerActive = true;
        // A key press during the cooldown is dropped, not queued. The cooldown is set before the
        // actions run and counts down below even while the handler is inactive.
        if (eng::Input::GetKeyDown(eng::KeyCode::Escape) && _inputCooldown <= 0.0f) {
            _inputCooldown = kCooldown;
            _button->ExecuteButtonActions();
        }
    }
    // Scaled time: the cooldown holds while the game is paused.
    if (_inputCooldown > 0.0f) _inputCooldown -= eng::Time::deltaTime();
}

void HardwareExitHandler::Reflect(eng::TypeBuilder<HardwareExitHandler>& t) {
    t.Base<eng::Behaviour>().Message("QuitApplication", &HardwareExitHandler::QuitApplication);
}

void HardwareExitHandler::Start() {
    for (HardwareBackKeyHandler* h : eng::FindObjectsOfType<HardwareBackKeyHandler>(true)) _keyHandlers.emplace_back(h);
    _touchHandler = FindTouchHub();
}

void HardwareExitHandler::QuitApplication() { eng::Application::Quit(); }

ENG_REGISTER_TYPE(HardwareBackKeyHandler);
ENG_REGISTER_TYPE(HardwareExitHandler);
