#pragma once
// Marks an object in a level scene; it has no behaviour.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class TrollCrowExclamation : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TrollCrowExclamation>& t);
};
