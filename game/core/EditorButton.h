#pragma once
// A button the authoring editor shows for a component: it names a public
// method of the component and whether it applies only while the game runs.
// Scenes may hold it; nothing reads it while the game runs.
#include <string>

namespace eng { template <class T> class TypeBuilder; }

namespace CorvaneCommon {

struct EditorButton {
    std::string method;
    bool runtimeOnly = false;

    EditorButton() = default;
    EditorButton(std::string methodName, bool onlyAtRuntime) : method(std::move(methodName)), runtimeOnly(onlyAtRuntime) {}

    static void Reflect(eng::TypeBuilder<EditorButton>& t);
};

} // namespace CorvaneCommon
