#pragma once
// The rectangle the camera rig pans within, centred on its object in its
// local x-y plane. The rig and its bounds share one parent.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class CameraPanBounds : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CameraPanBounds>& t);

    // Width and height; (0, 0) sizes itself from the screen when it awakes.
    eng::Vector2 size{0.0f, 0.0f};

    // Takes the size of the default view: (visible aspect x 2 ref, 2 ref).
    void OnScreenSizeChanged();

    void Awake() override;
};
