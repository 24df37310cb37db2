#pragma once
// Computes the reference view size (the orthographic size of the default
// framing) from the screen shape and the UI layout, and gives it to the
// camera on its object when it awakes.
#include <functional>

#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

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
