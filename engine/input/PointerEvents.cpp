/*
 * Holds the shared list of raycasters and merges their hits into one list sorted by distance.
 * ParentOf is the upward step that the handler search in the header repeats until an object has no
 * parent. Reset empties the list but lets ids go on counting, so an old id cannot remove a
 * raycaster added later.
 */
#include "engine/input/PointerEvents.h"

#include <algorithm>
#include <utility>

#include "engine/core/Reset.h"
#include "engine/scene/Transform.h"

namespace eng {
namespace {
struct Entry {
    int id;
    PointerEvents::Raycaster cast;
};
std::vector<Entry>& Raycasters() {
    static std::vector<Entry> list;
    return list;
}
int s_nextId = 1;
const ResetRegistration s_reset(100, [] { PointerEvents::Reset(); });
} // namespace

int PointerEvents::AddRaycaster(Raycaster raycaster) {
    Raycasters().push_back({s_nextId, std::move(raycaster)});
    return s_nextId++;
}

void PointerEvents::RemoveRaycaster(int id) {
    std::erase_if(Raycasters(), [id](const Entry& e) { return e.id == id; });
}

void PointerEvents::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    results.clear();
    for (const Entry& e : Raycasters()) e.cast(data, results);
    // Stable, so hits at equal distance keep the order in which the raycasters were added and
    // reported them.
    std::stable_sort(results.begin(), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.distance < b.distance; });
}

GameObject* PointerEvents::ParentOf(GameObject* go) {
    Transform* parent = go->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void PointerEvents::Reset() { Raycasters().clear(); }

} // namespace eng
