#pragma once
// Keeps a behaviour enabled while any of the listed object-proximity
// triggers is triggered (disabled for an empty list).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class ObjectProximityTrigger;

class ComponentEnabler : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ComponentEnabler>& t);

    eng::Ref<eng::Behaviour> target;
    std::vector<eng::Ref<ObjectProximityTrigger>> someTriggered;

    void Update() override;
};
