#pragma once
// Lets a sequence in another part of the scene trigger a look-at point.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/camera/CameraLookAtPoint.h"

namespace eng { template <class T> class TypeBuilder; }

class CameraLookAtPointProxy : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CameraLookAtPointProxy>& t);

    eng::Ref<CameraLookAtPoint> target;

    // Each runs the target's action of the same name to its end; without a target they end at once.
    eng::Routine LookAtWithZoomIn();
    eng::Routine LookAtWithZoomOut();
    eng::Routine LookAtWithZoomToDefault();
    void LookAtWithZoomOutImmediate();
};
