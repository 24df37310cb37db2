#pragma once
// A rectangle in its object's local x-y plane, centred on the origin, that
// keeps two brushes apart when the segment between their centres passes
// through it. Its object must have scale (1, 1, 1).
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
}

class NavBrushComponent;

class NavBlockerPlane : public eng::Behaviour {
public:
    float width = 1.0f;
    float height = 1.0f;

    bool DoesBlockConnection(const NavBrushComponent* brushA, const NavBrushComponent* brushB) const;
    // The same test for two brush positions already in the plane's local space.
    bool DoesBlockLocal(eng::Vector3 a, eng::Vector3 b) const;

    void Start() override;

    static void Reflect(eng::TypeBuilder<NavBlockerPlane>& t);
};
