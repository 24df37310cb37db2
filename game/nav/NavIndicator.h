#pragma once
// The tap destination marker.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: an empty scene component, so the scene root can hold and hand out the marker.
class NavIndicator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NavIndicator>& t);
};
