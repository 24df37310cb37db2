#pragma once
// Marks a group of brushes: the bake stamps its number into the brushes
// below it. Static brushes of different chunks are never linked.
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
}

class NavChunk : public eng::Behaviour {
public:
    int index = 0;

    static void Reflect(eng::TypeBuilder<NavChunk>& t);
};
