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
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& p) { return p.get() == go; });
    if (it == _objects.end()) return nullptr;
    auto owned = std::move(*it);
    _objects.erase(it);
    RemoveRoot(go);
    owned->_scene = nullptr;
    return owned;
}

void Scene::AddRoot(GameObject* go, int index) {
    RemoveRoot(go);
    if (index < 0 || index >= static_cast<int>(_roots.size())) _roots.push_back(go);
    else _roots.insert(_roots.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) { std::erase(_roots, go); }

} // namespace eng
