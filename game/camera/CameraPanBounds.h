#pragma once
// The rectangle the camera rig pans within, centred on its object in its
// local x-y plane.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: holds the scene-set size only; sizing from the screen comes later.
class CameraPanBounds : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CameraPanBounds>& t);

    eng::Vector2 size{0.0f, 0.0f};
};
