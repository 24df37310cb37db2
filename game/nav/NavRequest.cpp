/*
 * Resets a request for reuse and prints its route. Init returns it to the unplanned state, and
 * NavManager::Update moves the status on from there.
 */
#include "game/nav/NavRequest.h"

#include "engine/reflect/Enum.h"
#include "game/nav/NavBrushComponent.h"

void NavRequest::Init(NavBrushComponent* start, NavBrushComponent* end, NavAccessFlags mask) {
    startBrush = start;
    endBrush = end;
    accessMask = mask;
    status = RequestStatus::Pending;
    // Update appends to the route, so old entries left here would precede the new ones.
    route.clear();
    cannotStart = false;
}

std::string NavRequest::ToString() const {
    std::string out = "NavRequest {";
    for (std::size_t i = 0; i < route.size(); ++i) {
        if (i > 0) out += ", ";
        // A reference that has become empty prints as Null, keeping one entry per step.
        NavBrushComponent* b = route[i].get();
        out += b ? b->objectName() : std::string("Null");
    }
    out += "}";
    return out;
}

ENG_REGISTER_ENUM(NavRequest::RequestStatus, {{"Pending", NavRequest::RequestStatus::Pending},
                                              {"Processing", NavRequest::RequestStatus::Processing},
                                              {"Complete", NavRequest::RequestStatus::Complete}});
