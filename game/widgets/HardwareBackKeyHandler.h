#pragma once
// Turns the back key (Escape) into a press of the button on its object while
// that button is visible (every node up to the page under the UI root at
// opacity 1) and input is on; at most one press a second of game time.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class UIButton;
class UILayout;
class TouchHandler;

class HardwareBackKeyHandler : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<HardwareBackKeyHandler>& t);
    static constexpr float kCooldown = 1.0f;

    bool handlerActive = false;

    void Start() override;
    void Update() override;
    bool IsVisible() const;
    float inputCooldown() const { return _inputCooldown; }

private:
    eng::Ref<UILayout> _buttonLayout;
    eng::Ref<UIButton> _button;
    eng::Ref<TouchHandler> _touchHandler;
    float _inputCooldown = 0.0f;
};

// Quits the game; bound by name from UI event data.
class HardwareExitHandler : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<HardwareExitHandler>& t);
    void Start() override;
    void QuitApplication();

private:
    std::vector<eng::Ref<HardwareBackKeyHandler>> _keyHandlers;
    eng::Ref<TouchHandler> _touchHandler;
};
