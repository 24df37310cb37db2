#pragma once
// Placed beside a UI event dispatcher that a scene may bring along while an
// earlier one already serves: when the scene starts and the current
// dispatcher sits on another object, this object is destroyed.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class RemoveExtraEventSystem : public eng::Behaviour {
public:
    void Start() override;
    static void Reflect(eng::TypeBuilder<RemoveExtraEventSystem>& t);
};
