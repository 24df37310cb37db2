#pragma once
// A point of the level the camera can travel to.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: LookAtWithZoomOutImmediate only counts its calls; the camera travel comes later.
class CameraLookAtPoint : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CameraLookAtPoint>& t);

    // Jumps the camera here with the far zoom, at once.
    void LookAtWithZoomOutImmediate() { ++immediateLookAts; }

    int immediateLookAts = 0;
};
