#pragma once
// A piece turning about its local axis between two limits.
#include "game/pieces/Draggable.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: only the angle and its limits, set by level data or code; turning comes later.
class Rotatable : public Draggable {
public:
    static void Reflect(eng::TypeBuilder<Rotatable>& t);

    // Degrees.
    float minRotation = 0.0f;
    float maxRotation = 0.0f;
    float currentAngle = 0.0f;
};
