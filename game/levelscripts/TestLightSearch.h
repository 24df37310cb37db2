#pragma once
// Level data names it; it does nothing.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class TestLightSearch : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TestLightSearch>& t);
};
