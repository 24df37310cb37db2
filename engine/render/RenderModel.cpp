#include "engine/render/RenderModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <unordered_map>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Project.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Every live renderer and light (in no order), and the same in scene order.
struct Lists {
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    std::vector<Renderer*> orderedRenderers;
    std::vector<Light*> orderedLights;
    bool changed = true;          // one joined or left since the last ordering
    std::uint64_t hierarchy = 0;  // Scene::hierarchyVersion() at the last ordering
};

// Never destroyed: components may outlive any static at exit.
Lists& L() {
    static Lists& lists = *new Lists;
    return lists;
}

// The six planes (n, d) of a camera's view volume, inside where dot(n, p) + d >= 0:
// the rows of its view-projection matrix against OpenGL's clip cube. Kept as
// plain numbers, with |n| beside n, as every renderer is tested each frame.
struct ViewVolume {
    struct Plane {
        float nx, ny, nz, d, ax, ay, az;
    };
    Plane planes[6];
};

ViewVolume VolumeOf(const Camera& camera) {
    const Matrix4x4 m = camera.projectionMatrix() * camera.worldToCameraMatrix();
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
    const Vector4 rows[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    ViewVolume v;
    for (int i = 0; i < 6; ++i) {
        const Vector4& p = rows[i];
        v.planes[i] = {p.x, p.y, p.z, p.w, std::abs(p.x), std::abs(p.y), std::abs(p.z)};
    }
    return v;
}

bool Outside(const ViewVolume& v, const Bounds& b) {
    const float cx = b.center.x, cy = b.center.y, cz = b.center.z;
    const float ex = std::abs(b.extents.x), ey = std::abs(b.extents.y), ez = std::abs(b.extents.z);
    for (const ViewVolume::Plane& p : v.planes) {
        // The box's corner furthest along n is behind the plane: all of it is.
        const float ahead = p.nx * cx + p.ny * cy + p.nz * cz + p.d + (p.ax * ex + p.ay * ey + p.az * ez);
        if (ahead < 0.0f) return true;
    }
    return false; // also for non-numbers, which compare false
}

// Puts both lists in scene order when something changed since the last time:
// one walk numbers the objects that hold a listed component, then each
// component sorts by its object's number and its place among the object's
// components. Objects outside the loaded scenes (a scene still being built)
// are left out, as a walk would leave them.
void Order() {
    Lists& l = L();
    const std::uint64_t version = Scene::hierarchyVersion();
    if (!l.changed && l.hierarchy == version) return;
    l.changed = false;
    l.hierarchy = version;

    constexpr std::size_t kUnplaced = std::numeric_limits<std::size_t>::max();
    std::unordered_map<const GameObject*, std::size_t> number;
    number.reserve(l.renderers.size() + l.lights.size());
    for (Renderer* r : l.renderers)
        if (r->gameObject()) number.emplace(r->gameObject(), kUnplaced);
    for (Light* x : l.lights)
        if (x->gameObject()) number.emplace(x->gameObject(), kUnplaced);
    std::size_t next = 0;
    auto visit = [&](auto& self, const GameObject* go) -> void {
        if (next == number.size()) return; // every holder is placed
        if (auto it = number.find(go); it != number.end()) it->second = next++;
        for (const Transform* child : go->transform()->children()) self(self, child->gameObject());
    };
    for (Scene* s : World::Get().loadedScenes())
        for (const GameObject* root : s->roots()) visit(visit, root);

    auto order = [&](const auto& members, auto& ordered) {
        using T = std::remove_pointer_t<typename std::decay_t<decltype(members)>::value_type>;
        struct Placed {
            std::size_t object, component;
            T* item;
        };
        std::vector<Placed> placed;
        placed.reserve(members.size());
        for (T* item : members) {
            const GameObject* go = item->gameObject();
            if (!go) continue;
            const std::size_t n = number[go];
            if (n == kUnplaced) continue;
            const auto& cs = go->components();
            const auto at = std::find_if(cs.begin(), cs.end(), [&](const auto& c) { return c.get() == item; });
            placed.push_back({n, static_cast<std::size_t>(at - cs.begin()), item});
        }
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.object != b.object ? a.object < b.object : a.component < b.component;
        });
        ordered.clear();
        for (const Placed& p : placed) ordered.push_back(p.item);
    };
    order(l.renderers, l.orderedRenderers);
    order(l.lights, l.orderedLights);
}

} // namespace

void RenderModel::Join(Renderer* r) {
    Lists& l = L();
    r->_modelSlot = static_cast<int>(l.renderers.size());
    l.renderers.push_back(r);
    l.changed = true;
}

void RenderModel::Leave(Renderer* r) {
    Lists& l = L();
    const int slot = r->_modelSlot;
    if (slot >= 0 && static_cast<std::size_t>(slot) < l.renderers.size() && l.renderers[slot] == r) {
        // Swapped with the last: the list has no order of its own to keep.
        l.renderers[slot] = l.renderers.back();
        l.renderers[slot]->_modelSlot = slot;
        l.renderers.pop_back();
    }
    r->_modelSlot = -1;
    l.changed = true;
}

void RenderModel::Join(Light* x) {
    Lists& l = L();
    x->_modelSlot = static_cast<int>(l.lights.size());
    l.lights.push_back(x);
    l.changed = true;
}

void RenderModel::Leave(Light* x) {
    Lists& l = L();
    const int slot = x->_modelSlot;
    if (slot >= 0 && static_cast<std::size_t>(slot) < l.lights.size() && l.lights[slot] == x) {
        l.lights[slot] = l.lights.back();
        l.lights[slot]->_modelSlot = slot;
        l.lights.pop_back();
    }
    x->_modelSlot = -1;
    l.changed = true;
}

std::vector<Renderer*> RenderModel::Renderers() {
    Order();
    std::vector<Renderer*> out;
    for (Renderer* r : L().orderedRenderers)
        if (r->isVisible()) out.push_back(r);
    return out;
}

bool RenderModel::MaySee(const Camera& camera, const Bounds& worldBounds) {
    return !Outside(VolumeOf(camera), worldBounds);
}

std::vector<Renderer*> RenderModel::RenderersFor(const Camera& camera) {
    struct Entry {
        Renderer* r;
        int queue;
        float distance;
    };
    Order();
    const ViewVolume volume = VolumeOf(camera);
    std::vector<Entry> entries;
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    for (Renderer* r : L().orderedRenderers) {
        if (!r->isVisible() || !LayerMask::Contains(camera.cullingMask, r->gameObject()->layer())) continue;
        if (Outside(volume, r->cullingBounds())) continue;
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
    Order();
    std::vector<Light*> out;
    for (Light* x : L().orderedLights)
        if (x->isActiveAndEnabled()) out.push_back(x);
    return out;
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
