#pragma once
// What tap picking needs of a collider that stands in for a brush that is
// hard to hit (the touch proxy of a brush implements it).
#include "engine/math/Math.h"

class NavBrushComponent;

class INavPickProxy {
public:
    virtual ~INavPickProxy() = default;
    // True when a ray along this world direction comes against the proxy's touch side.
    virtual bool CanAcceptRay(eng::Vector3 rayDir) const = 0;
    // The brush the proxy stands for.
    virtual NavBrushComponent* pickedNavBrush() const = 0;
};
