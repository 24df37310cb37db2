#pragma once
// A walker's drop shadow.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: an empty component with the one call walkers make; following and fading come later.
class DropShadow : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DropShadow>& t);

    // Follows the walker now.
    void PosParentUpdate() {}
};
