#pragma once
// The camera rig on the main camera object.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/camera/CameraPanBounds.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: holds its scene-set pan bounds only; panning and zooming come later.
class CameraPanController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CameraPanController>& t);

    eng::Ref<CameraPanBounds> bounds;
};
