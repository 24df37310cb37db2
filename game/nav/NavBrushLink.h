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

class alignas(64) NavBrushLink {
    // What route searches and rescans read of every link comes first, in one
    // cache line with the flags.
    friend class NavBrushGraph;
    friend class NavAStar;
    // The ends as the graph knew them when it made the link: identity only,
    // never dereferenced without checking the handles below.
    std::array<const NavBoundaryComponent*, 2> _endIdentity{nullptr, nullptr};
    // The list of each end when it lives in the graph's storage (else none).
    std::array<NavLinkStore*, 2> _endStore{nullptr, nullptr};
    // Graph index of each end's parent brush, -1 when it has none in the graph.
    std::array<int, 2> _endBrush{-1, -1};
    // NavEpoch::destroyed() when the link was made: while it is unchanged both
    // ends are still alive.
    std::uint64_t _epoch = 0;

public:
    NavAccessFlags flags = NavAccessFlags::None;
    bool isStatic = false;
    // True from creation while the link is in use; false once cleared or removed.
    bool enabled = false;
    // One bit per blocker volume that currently covers the link.
    int blockingMask = 0;
    std::array<eng::Ref<NavBoundaryComponent>, 2> boundaries;

    // The end that is not this boundary; none when the boundary is neither end.
    NavBoundaryComponent* GetOtherBoundary(const NavBoundaryComponent* boundary) const;
    // The end whose brush is not this one, comparing the ends' parent brushes.
    NavBoundaryComponent* GetOtherBoundary(const NavBrushComponent* boundaryParent) const;
};
