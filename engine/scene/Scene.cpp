#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace eng {

Scene::~Scene() = default;

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->_scene = this;
    _objects.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    // Searched from the end: unloads and destroys mostly take the newest objects.
    auto rit = std::find_if(_objects.rbegin(), _objects.rend(), [&](auto& p) { return p.get() == go; });
    if (rit == _objects.rend()) return nullptr;
    auto it = std::next(rit).base();
    auto owned = std::move(*it);
    _objects.erase(it);
    RemoveRoot(go);
    owned->_scene = nullptr;
    return owned;
}

void Scene::AddRoot(GameObject* go, int index) {
    RemoveRoot(go);
    HierarchyChanged();
    if (index < 0 || index >= static_cast<int>(_roots.size())) _roots.push_back(go);
    else _roots.insert(_roots.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) {
    // A root is listed once; the newest (just created or last in file order) sit at the end.
    auto it = std::find(_roots.rbegin(), _roots.rend(), go);
    if (it == _roots.rend()) return;
    _roots.erase(std::next(it).base());
    HierarchyChanged();
}

} // namespace eng
