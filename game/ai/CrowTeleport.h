#pragma once
// An action target that moves one crow onto a brush, turned as this object is.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class AIController;
class NavBrushComponent;

class CrowTeleport : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CrowTeleport>& t);
    eng::Ref<NavBrushComponent> destinationBrush;
    eng::Ref<AIController> crow;
    // Action target; finishes at once.
    void Teleport();
};
