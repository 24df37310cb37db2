#pragma once
// A route request: a walker's input queues it with the navigation service,
// which answers it across two frames (Pending -> Processing -> Complete).
// Its owner keeps one request and reuses it.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/nav/NavAccessFlags.h"

class NavBrushComponent;

class NavRequest {
public:
    enum class RequestStatus { Pending = 0, Processing = 1, Complete = 2 };

    RequestStatus status = RequestStatus::Pending;
    eng::Ref<NavBrushComponent> startBrush;
    eng::Ref<NavBrushComponent> endBrush;
    NavAccessFlags accessMask = NavAccessFlags::None;
    // After completion the brushes from start to end, both included; empty when no route exists.
    std::vector<eng::Ref<NavBrushComponent>> route;
    // Answered with no route and no search: its start or end brush is not
    // part of the navigation graph. The same request planned again can only
    // fail the same way; its owner plans anew once the start or end changes.
    bool cannotStart = false;

    void Init(NavBrushComponent* start, NavBrushComponent* end, NavAccessFlags mask);
    // "NavRequest {" then the route's brush object names separated by ", ", then "}".
    std::string ToString() const;
};
