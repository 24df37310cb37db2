#pragma once
// Keeps its object unturned in the world whatever its parent does.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class Stabilize : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Stabilize>& t);
    void LateUpdate() override;
};
