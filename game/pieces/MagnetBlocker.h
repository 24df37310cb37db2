#pragma once
// Marks a collider that stops a following Magnet.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class MagnetBlocker : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<MagnetBlocker>& t);
};
