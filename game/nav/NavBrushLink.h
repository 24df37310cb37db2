#pragma once
// A link between two boundaries of two brushes. The link pool of the graph
// owns every link object and refills it each time its slot is reused;
// boundaries only list the links that end at them.
#include <array>
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/nav/NavAccessFlags.h"

class NavBoundaryComponent;
class NavBrushComponent;
class NavLinkStore;

class NavBrushLink {
public:
    std::array<eng::Ref<NavBoundaryComponent>, 2> boundaries;
    NavAccessFlags flags = NavAccessFlags::None;
    bool isStatic = false;
    // True from creation while the link is in use; false once cleared or removed.
    bool enabled = false;
    // One bit per blocker volume that currently covers the link.
    int blockingMask = 0;

    // The end that is not this boundary; none when the boundary is neither end.
    NavBoundaryComponent* GetOtherBoundary(const NavBoundaryComponent* boundary) const;
    // The end whose brush is not this one, comparing the ends' parent brushes.
    NavBoundaryComponent* GetOtherBoundary(const NavBrushComponent* boundaryParent) const;

private:
    friend class NavBrushGraph;
    friend class NavAStar;
    // The ends as the graph knew them when it made the link: identity only,
    // never dereferenced without checking the handles above.
    std::array<const NavBoundaryComponent*, 2> _endIdentity{nullptr, nullptr};
    // The list of each end when it lives in the graph's storage (else none).
    std::array<NavLinkStore*, 2> _endStore{nullptr, nullptr};
    // Graph index of each end's parent brush, -1 when it has none in the graph.
    std::array<int, 2> _endBrush{-1, -1};
    // NavEpoch::destroyed() when the link was made: while it is unchanged both
    // ends are still alive.
    std::uint64_t _epoch = 0;
};
