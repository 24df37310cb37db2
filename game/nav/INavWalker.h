#pragma once
// What the navigation service needs of a walker on the graph (the walker
// base of every character implements it): to place it once the static links
// exist, and the brush it counts as standing on.
class NavBrushComponent;

class INavWalker {
public:
    virtual ~INavWalker() = default;
    // Places the walker on the graph; the service calls it once, after the first rescan.
    virtual void InitNav() = 0;
    // The brush the walker counts as standing on (its last valid brush), or none.
    virtual NavBrushComponent* GetLastValidBrush() const = 0;
};
