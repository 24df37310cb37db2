#pragma once
// A marker that scenes carry; it has no behaviour.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class AxisRotator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AxisRotator>& t);
};
