/*
 * Ties a connector to its brush and to a permanent partner, and looks up the links the graph has
 * made for it. Changes to values the graph caches are announced through NavEpoch, whose counters
 * the graph compares with its own copies before it uses its records. A new method that writes such
 * a value has to notify in the same way.
 */
#include "game/nav/NavBoundaryComponent.h"

#include "engine/reflect/Enum.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavEpoch.h"
#include "game/nav/NavBrushLink.h"

using namespace eng;

// The graph keeps raw pointers to boundaries, and the changed count makes it rebuild its records
// before a refresh reads them.
NavBoundaryComponent::~NavBoundaryComponent() { NavEpoch::NotifyDestroyed(); }
void NavBoundaryComponent::OnDestroy() { NavEpoch::NotifyDestroyed(); }

void NavBoundaryComponent::Init(NavBrushComponent* collector) {
    NavBrushComponent* brush = nullptr;
    if (Transform* parent = transform()->parent()) brush = parent->gameObject()->GetComponent<NavBrushComponent>();
    if (!brush) {
        D::Error("NavBoundaryComponent has no NavBrushComponent on its parent object; it is taken as a boundary of",
                 collector ? collector->objectName() : std::string("no brush"), gameObject());
        brush = collector;
    }
    _parentBrush = brush;
    if (!links.empty()) {
        D::Error("NavBoundaryComponent was initialised while it still held links; they are dropped", gameObject());
        // Detached first, so that the clear works on the list the boundary is left with.
        links.Attach(nullptr);
        links.store()->clear();
        NavEpoch::NotifyLinksChanged();
    }
    NavEpoch::NotifyEdited();
}

void NavBoundaryComponent::ConnectTo(NavBoundaryComponent* other, bool permanent) {
    if (!permanent) return;
    permanentConnection = other;
    // Both sides are written because the join test looks at each boundary's own connection to keep
    // it out of geometric linking.
    if (other) other->permanentConnection = this;
    NavEpoch::NotifyEdited();
}

NavBrushLink* NavBoundaryComponent::GetLinkTo(const NavBoundaryComponent* otherBoundary) const {
    for (NavBrushLink* link : links)
        if (link->GetOtherBoundary(this) == otherBoundary) return link;
    return nullptr;
}

Vector3 NavBoundaryComponent::GetDebugPos() const {
    // A local x of 0.5 becomes 0.4, a fifth of the way back towards the parent's origin.
    Vector3 local = transform()->localPosition() * 0.8f;
    Transform* parent = transform()->parent();
    return parent ? parent->TransformPoint(local) : local;
}

ENG_REGISTER_ENUM(NavBoundaryComponent::FrontFaceMode, {{"Never", NavBoundaryComponent::FrontFaceMode::Never},
                                                        {"WhenFront", NavBoundaryComponent::FrontFaceMode::WhenFront},
                                                        {"Always", NavBoundaryComponent::FrontFaceMode::Always}});

void NavBoundaryComponent::Reflect(TypeBuilder<NavBoundaryComponent>& t) {
    t.Base<Behaviour>()
        .Field("permanentConnection", &NavBoundaryComponent::permanentConnection)
        .Field("zone", &NavBoundaryComponent::zone)
        .Field("frontFaceEligibility", &NavBoundaryComponent::frontFaceEligibility)
        .Field("hasFrontFace", &NavBoundaryComponent::hasFrontFace);
}
ENG_REGISTER_TYPE(NavBoundaryComponent);
