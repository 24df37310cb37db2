#pragma once
// An edge connector of a brush: a child object placed where a walker may
// leave the tile. Link making joins boundaries of different brushes whose pan
// positions meet; a permanent connection joins two boundaries regardless of
// geometry (door and portal pairs).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/nav/NavLinkList.h"

namespace eng {
template <class T> class TypeBuilder;
}

class NavBrushComponent;
class NavBrushLink;

class NavBoundaryComponent : public eng::Behaviour {
public:
    enum class FrontFaceMode { Never = 0, WhenFront = 1, Always = 2 };

    ~NavBoundaryComponent() override;
    void OnDestroy() override;

    // Change it through ConnectTo (or call NavEpoch::NotifyEdited after writing it).
    eng::Ref<NavBoundaryComponent> permanentConnection;
    // Change it through NavBrushComponent::UpdateBoundaryZones (or call NavEpoch::NotifyEdited).
    int zone = 0;
    eng::Vector3 panSpacePos{0.0f};
    eng::Vector2 flattenedPanSpaceDir{0.0f};
    bool hasFrontFace = false;
    FrontFaceMode frontFaceEligibility = FrontFaceMode::WhenFront;
    // The links that currently end here, in the order they were made. Only
    // the navigation graph changes this list.
    NavLinkList links;

    NavBrushComponent* parentBrush() const { return _parentBrush.get(); }

    // Takes the brush on the parent object as this boundary's brush. A
    // boundary whose parent carries none is a level-data error: it is logged
    // and the boundary belongs to `collector`, the brush that listed it.
    void Init(NavBrushComponent* collector = nullptr);
    // With `permanent` set: this boundary's permanent connection becomes
    // `other`, and `other`'s becomes this one (none clears this side only).
    // Without it nothing happens.
    void ConnectTo(NavBoundaryComponent* other, bool permanent);
    NavBrushLink* GetLinkTo(const NavBoundaryComponent* otherBoundary) const;
    // The local position scaled by 0.8, taken to world space through the parent.
    eng::Vector3 GetDebugPos() const;

    static void Reflect(eng::TypeBuilder<NavBoundaryComponent>& t);

private:
    friend class NavBrushGraph;
    eng::Ref<NavBrushComponent> _parentBrush;
};
