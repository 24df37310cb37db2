/*
 * Turns names from level data into calls on components. CallTarget borrows the binding of an
 * action step and can start a routine, while SendText looks a message up in the component's type
 * information and invokes it at once. Both return false after logging when the names lead nowhere.
 */
#include "game/storyteller/NamedCalls.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/actions/TriggerAction.h"
#include "game/core/D.h"

namespace named_calls {

bool CallTarget(eng::GameObject* target, const std::string& componentType, const std::string& methodName,
                eng::Behaviour& runner) {
    if (!target) {
        D::Error("No object to call", componentType + "." + methodName, "on");
        return false;
    }
    // The binding of an action step, so the same names bind the same way.
    TriggerAction step;
    step.type = TriggerAction::Type::TriggerableAction;
    step.target = target;
    step.componentType = componentType;
    step.methodName = methodName;
    if (!step.CreateDelegate()) {
        D::Error("Cannot call", componentType + "." + methodName, "on", target->name(), target);
        return false;
    }
    // The bound method runs inside step.action(); only one that hands back a routine needs the
    // runner. True therefore means the call was made, not that its routine has finished.
    if (std::optional<eng::Routine> routine = step.action()) runner.StartRoutine(std::move(*routine));
    return true;
}

bool SendText(eng::Component& component, const std::string& message, const std::string& text) {
    const eng::TypeInfo* type = component.typeInfo();
    // A component without type information takes the same failure path as one whose type lacks the
    // message; only the logged text differs.
    const eng::MessageInfo* info = type ? type->FindMessage(message) : nullptr;
    if (!info) {
        D::Error(type ? type->name : std::string("An unregistered component"), "has no message", message,
                 component.gameObject());
        return false;
    }
    info->invoke(&component, text);
    return true;
}

} // namespace named_calls
