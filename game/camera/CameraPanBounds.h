#pragma once
// The rectangle the camera rig pans within, centred on its object in its
// local x-y plane. The rig and its bounds share one parent.
#include <functional>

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

// Computes the reference view size (the orthographic size of the default
// framing) from the screen shape and the UI layout, and gives it to the
// camera on its object when it awakes.
class CameraAspectController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CameraAspectController>& t);

    // A wider screen shows no more of the level horizontally than this many heights.
    static constexpr float MaxVisibleAspectRatio = 2.3333333f;
    // The landscape reference, whatever the screen.
    static constexpr float LandscapeReferenceSize = 13.125669f;

    // The UI root's layout width once it has chosen its screen archetype;
    // the UI installs it. Unset (or no object "UICamera"), the scale is 1.
    static std::function<float()>& uiLayoutWidth();

    static float CalculateReferenceOrthographicSize();

    void Awake() override;
};
