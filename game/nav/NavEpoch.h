#pragma once
// Counters that let navigation keep compact copies of boundary data between
// rescans and searches and still see what live reads would see. A copy
// taken at one count is current while the count is unchanged.
//
// - destroyed: a brush or boundary was destroyed (handles to it read null).
// - edited: a boundary's zone or permanent connection may have changed, or
//   a brush rebuilt its boundaries. UpdateBoundaryZones, ConnectTo and brush
//   initialisation count it; code that writes a boundary's zone or
//   permanentConnection field directly calls NotifyEdited.
// - links: some boundary's list of links changed (only the graph changes them).
#include <cstdint>

class NavEpoch {
public:
    static std::uint64_t destroyed();
    static std::uint64_t edited();
    static std::uint64_t links();
    static void NotifyDestroyed();
    static void NotifyEdited();
    static void NotifyLinksChanged();
};
