#include "engine/render/RenderModel.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Project.h"
#include "engine/scene/World.h"

namespace eng {

std::vector<Renderer*> RenderModel::Renderers() {
    auto all = World::Get().FindObjectsOfType<Renderer>();
    std::erase_if(all, [](Renderer* r) { return !r->enabled(); });
    return all;
}

std::vector<Renderer*> RenderModel::RenderersFor(const Camera& camera) {
    struct Entry {
        Renderer* r;
        int queue;
        float distance;
    };
    std::vector<Entry> entries;
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    for (Renderer* r : Renderers()) {
        if (!LayerMask::Contains(camera.cullingMask, r->gameObject()->layer())) continue;
        auto m = r->sharedMaterial();
        const int queue = m ? m->renderQueue() : RenderQueue::Geometry;
        const float distance = queue > RenderQueue::LastOpaque ? math::Dot(r->bounds().center - eye, forward) : 0.0f;
        entries.push_back({r, queue, distance});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue <= RenderQueue::LastOpaque) return false;
        if (a.r->sortingOrder() != b.r->sortingOrder()) return a.r->sortingOrder() < b.r->sortingOrder();
        return a.distance > b.distance;
    });
    std::vector<Renderer*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.r);
    return out;
}

std::vector<Light*> RenderModel::Lights() {
    auto all = World::Get().FindObjectsOfType<Light>();
    std::erase_if(all, [](Light* l) { return !l->enabled(); });
    return all;
}

std::vector<int> RenderModel::SceneOrderKey(const GameObject& go) {
    std::vector<int> key;
    const Transform* t = go.transform();
    while (t->parent()) {
        key.push_back(t->GetSiblingIndex());
        t = t->parent();
    }
    const GameObject* root = t->gameObject();
    const auto scenes = World::Get().loadedScenes();
    int sceneIndex = static_cast<int>(scenes.size());
    int rootIndex = 0;
    for (std::size_t s = 0; s < scenes.size(); ++s) {
        const auto& roots = scenes[s]->roots();
        auto it = std::find(roots.begin(), roots.end(), root);
        if (it != roots.end()) {
            sceneIndex = static_cast<int>(s);
            rootIndex = static_cast<int>(it - roots.begin());
            break;
        }
    }
    key.push_back(rootIndex);
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

} // namespace eng
