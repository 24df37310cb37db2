/*
 * Finds the opposite end of a link, given either one of its boundaries or the brush that one
 * belongs to.
 */
#include "game/nav/NavBrushLink.h"

#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"

NavBoundaryComponent* NavBrushLink::GetOtherBoundary(const NavBoundaryComponent* boundary) const {
    NavBoundaryComponent* a = boundaries[0].get();
    NavBoundaryComponent* b = boundaries[1].get();
    if (a == boundary) return b;
    if (b == boundary) return a;
    return nullptr;
}

NavBoundaryComponent* NavBrushLink::GetOtherBoundary(const NavBrushComponent* boundaryParent) const {
    NavBoundaryComponent* a = boundaries[0].get();
    NavBoundaryComponent* b = boundaries[1].get();
    // The first end is tested first, so when both ends share this parent brush, the second is
    // returned.
    if (a && a->parentBrush() == boundaryParent) return b;
    if (b && b->parentBrush() == boundaryParent) return a;
    return nullptr;
}
