#pragma once
// The totem companion's walker (at most one in a scene).
#include "game/character/BaseLocomotion.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: a walker that stands where the scene puts it; its own stepping comes later.
class TotemPole : public BaseLocomotion {
public:
    static void Reflect(eng::TypeBuilder<TotemPole>& t);
};
