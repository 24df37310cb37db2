/*
 * Keeps a game object's components, name and active flag in step with the world, and looks objects
 * up by name or tag. Creation, activation and component arrival are all passed on to World. The
 * searches go through the loaded scenes in order, root by root and depth first, and return the
 * first match that is active in the hierarchy.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace eng {

GameObject* GameObject::Create(std::string name) { return World::Get().CreateObject(std::move(name)); }

GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform last.
    while (!_components.empty()) _components.pop_back();
}

void GameObject::SetName(std::string name) {
    // Components hold their own copy of the name, so each is given one before the string is moved
    // away. The qualified call goes straight to the Object version.
    for (auto& c : _components) c->Object::SetName(name);
    Object::SetName(std::move(name));
}

void GameObject::SetActive(bool active) {
    // Setting the same value again returns here, so the world hears only of real changes to the
    // object's own flag.
    if (_activeSelf == active) return;
    _activeSelf = active;
    World::Get().OnActiveChanged(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The back pointer, name and ownership are in place before the world is told, so whatever it
    // does with the component can already reach its object.
    raw->_gameObject = this;
    raw->Object::SetName(name());
    _components.push_back(std::move(c));
    World::Get().OnComponentAdded(raw);
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("Cannot add component of abstract type '" + type.name + "' to '" + name() + "'", this);
        return nullptr;
    }
    return Attach(type.create());
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : _components) {
        if (c->IsDestroyed()) continue;
        const TypeInfo* t = c->typeInfo();
        // IsA also accepts derived types, so asking for a base type's name finds the first live
        // component derived from it.
        if (t && t->IsA(*wanted)) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    auto slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (Scene* s : World::Get().loadedScenes()) {
        if (slash != std::string_view::npos) {
            for (GameObject* root : s->roots()) {
                if (root->name() != first || !root->activeInHierarchy()) continue;
                // For "Level/Door/Lock", first is "Level" and "Door/Lock" is looked up below each
                // active root of that name.
                Transform* t = root->transform()->Find(name.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
            continue;
        }
        GameObject* found = nullptr;
        for (GameObject* root : s->roots()) {
            root->ForEachInHierarchy(
                [&](GameObject* go) {
                    // The walk cannot be stopped early, so the test on found keeps the first match
                    // while the remaining objects are still visited.
                    if (!found && go->name() == name && !go->IsDestroyed()) found = go;
                },
                false);
            if (found) return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Scene* s : World::Get().loadedScenes()) {
        GameObject* found = nullptr;
        for (GameObject* root : s->roots()) {
            root->ForEachInHierarchy(
                [&](GameObject* go) {
                    if (!found && go->tag() == tag && !go->IsDestroyed()) found = go;
                },
                false);
            if (found) return found;
        }
    }
    return nullptr;
}

} // namespace eng
