/*
 * Holds the listeners of a UI event and calls them: the scene-bound ones first, looked up by type
 * and method name at each Invoke, then the run-time ones in the order they were added. Both lists
 * are copied before the walk, so a listener may change them while the event runs.
 */
#include "game/ui/UIEvent.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"

void UIEventListener::Reflect(eng::TypeBuilder<UIEventListener>& t) {
    t.Field("target", &UIEventListener::target)
        .Field("component", &UIEventListener::component)
        .Field("method", &UIEventListener::method)
        .Field("argument", &UIEventListener::argument)
        .Field("hasArgument", &UIEventListener::hasArgument);
}

void UIEvent::Reflect(eng::TypeBuilder<UIEvent>& t) { t.Field("listeners", &UIEvent::listeners); }

int UIEvent::AddListener(std::function<void(const std::optional<std::string>&)> listener) {
    _runtime.push_back({_nextId, std::move(listener)});
    // Ids start at 1 and removal does not reset the counter, so an old id cannot hit a newer
    // listener.
    return _nextId++;
}

void UIEvent::RemoveListener(int id) { std::erase_if(_runtime, [id](const Runtime& r) { return r.id == id; }); }

void UIEvent::RemoveAllListeners() { _runtime.clear(); }

void UIEvent::Invoke(const std::optional<std::string>& value) {
    for (const UIEventListener& l : std::vector<UIEventListener>(listeners)) {
        eng::GameObject* target = l.target.get();
        eng::Component* component = target ? target->GetComponentByTypeName(l.component) : nullptr;
        const eng::TypeInfo* type = component ? eng::TypeRegistry::Find(l.component) : nullptr;
        const eng::MessageInfo* message = type ? type->FindMessage(l.method) : nullptr;
        if (!message) {
            D::Error("UI event listener " + (target ? target->name() : std::string("(no object)")) + "." + l.component +
                     "." + l.method + " cannot be bound; it is skipped");
            continue;
        }
        // A fixed argument beats the event's value, even when it is empty text. With neither, the
        // method gets empty text.
        message->invoke(component, l.hasArgument ? l.argument : value.value_or(std::string()));
    }
    // A listener may add or remove others: the list is walked as it was.
    for (const Runtime& r : std::vector<Runtime>(_runtime)) r.fn(value);
}
