#pragma once
// The camera rig on the main camera object.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/camera/CameraPanBounds.h"
#include "game/scene/ICameraRig.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: holds its scene-set pan bounds only; panning and zooming come later.
class CameraPanController : public eng::Behaviour, public ICameraRig {
public:
    static void Reflect(eng::TypeBuilder<CameraPanController>& t);

    eng::Ref<CameraPanBounds> bounds;

    const eng::Vector2* PanBoundsSize() const override;
    // The rig has no photo-mode free zoom yet.
    bool AllowsFreeZoom() const override { return false; }
};
