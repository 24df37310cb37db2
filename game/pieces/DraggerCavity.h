#pragma once
// A slot a screen-space dragger can drop into; it records whether one does.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class DraggerCavity : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DraggerCavity>& t);
    bool spaceUsed = false;
};
