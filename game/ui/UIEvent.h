#pragma once
// A UI event: listeners bound in scene data (an object, a component type on
// it, a method of that component and an optional fixed argument) and
// listeners added at run time. Scene-bound methods are the component's
// messages (no argument or one text); an event with a value passes it as
// text to a listener without a fixed argument.
//   "onPressedUIEvent": {"listeners": [{"target": {"ref": 12}, "component": "UIDropdown",
//                                       "method": "OnControlPressed"}]}
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace eng { template <class T> class TypeBuilder; }

struct UIEventListener {
    static void Reflect(eng::TypeBuilder<UIEventListener>& t);
    eng::Ref<eng::GameObject> target;
    std::string component;
    std::string method;
    std::string argument;
    bool hasArgument = false;
};

class UIEvent {
public:
    static void Reflect(eng::TypeBuilder<UIEvent>& t);

    std::vector<UIEventListener> listeners;

    int AddListener(std::function<void(const std::optional<std::string>&)> listener);
    void RemoveListener(int id);
    // Drops the run-time listeners (the scene-bound ones stay).
    void RemoveAllListeners();
    int runtimeListenerCount() const { return static_cast<int>(_runtime.size()); }

    // Calls every scene-bound listener, then every run-time one. A listener
    // that cannot be bound is logged and skipped.
    void Invoke(const std::optional<std::string>& value = std::nullopt);

private:
    struct Runtime {
        int id;
        std::function<void(const std::optional<std::string>&)> fn;
    };
    std::vector<Runtime> _runtime;
    int _nextId = 1;
};
