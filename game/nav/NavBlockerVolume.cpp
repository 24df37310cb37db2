/*
 * Closes and reopens graph links by setting and clearing the volume's bit in the mask of each link
 * that touches a covered brush. Update reapplies after a move or a call to Enable, and the graph
 * applies its volumes itself at the end of UpdateLinks, once the new links are in the boundary
 * lists. Each application first undoes the previous one through prevCollidingBrushes, so that list
 * has to match the links last marked.
 */
#include "game/nav/NavBlockerVolume.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavBrushGraph.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavManager.h"

using namespace eng;

namespace {

// A link joining two of the volume's brushes is visited from both ends, so f must give the same
// result when run twice, and it must not change the lists being walked.
template <class F>
void ForEachLinkOf(NavBrushComponent* brush, F&& f) {
    for (auto& ref : brush->boundaries())
        if (NavBoundaryComponent* b = ref.get())
            for (NavBrushLink* link : b->links) f(link);
}
} // namespace

void NavBlockerVolume::Release() {
    for (auto& ref : prevCollidingBrushes) {
        NavBrushComponent* brush = ref.get();
        if (!brush) continue;
        ForEachLinkOf(brush, [&](NavBrushLink* link) {
            // Just this volume's bit goes: a mask of 5 with bit 4 released leaves 1, so the link
            // stays blocked until the other volume lets go too.
            link->blockingMask &= ~_blockingMask;
            if (link->blockingMask == 0) link->flags |= NavAccessFlags::NotBlocked;
        });
    }
}

void NavBlockerVolume::ApplyCollidingBrushesNav() {
    NavManager* nav = NavManager::ForScene();
    if (!nav) {
        D::Error("NavBlockerVolume found no NavManager in its scene", gameObject());
        return;
    }
    nav->Init();
    ApplyCollidingBrushesNav(nav->graph());
}

void NavBlockerVolume::ApplyCollidingBrushesNav(NavBrushGraph& graph) {
    if (_blockingMask == 0) return;
    // Release walks the old list, so it has to run before the list is cleared.
    Release();
    prevCollidingBrushes.clear();
    if (isEnabled)
        for (NavBrushComponent* brush : graph.FindBrushesInRegion(transform(), size)) prevCollidingBrushes.emplace_back(brush);
    for (auto& ref : prevCollidingBrushes) {
        NavBrushComponent* brush = ref.get();
        if (!brush) continue;
        ForEachLinkOf(brush, [&](NavBrushLink* link) {
            link->blockingMask |= _blockingMask;
            link->flags &= ~NavAccessFlags::NotBlocked;
        });
    }
}

void NavBlockerVolume::Enable() {
    NavManager* nav = NavManager::ForScene();
    if (nav) nav->NotifyReconfigurationBegan(gameObject());
    _dirty = true;
    isEnabled = true;
    if (nav) nav->NotifyReconfigurationEnded();
}

void NavBlockerVolume::Disable() {
    NavManager* nav = NavManager::ForScene();
    if (nav) nav->NotifyReconfigurationBegan(gameObject());
    isEnabled = false;
    if (nav) nav->NotifyReconfigurationEnded();
}

void NavBlockerVolume::Start() {
    lastPosition = transform()->position();
    if (glm::dot(size, size) <= 1e-10f) D::Error("Zero-sized NavBlockerVolume", gameObject());
}

void NavBlockerVolume::Update() {
    Vector3 p = transform()->position();
    Vector3 d = p - lastPosition;
    // The threshold is a squared distance: a move of about 0.32 from the last applied position is
    // needed.
    if (_dirty || glm::dot(d, d) > 0.1f) {
        lastPosition = p;
        ApplyCollidingBrushesNav();
        _dirty = false;
    }
}

void NavBlockerVolume::Reflect(TypeBuilder<NavBlockerVolume>& t) {
    t.Base<Behaviour>()
        .Field("size", &NavBlockerVolume::size)
        .Field("isEnabled", &NavBlockerVolume::isEnabled)
        .Field("prevCollidingBrushes", &NavBlockerVolume::prevCollidingBrushes)
        .Target("Enable", &NavBlockerVolume::Enable)
        .Target("Disable", &NavBlockerVolume::Disable);
}
ENG_REGISTER_TYPE(NavBlockerVolume);
