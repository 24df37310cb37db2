#pragma once
// Switches a piece of scenery off while its box has left the camera's view
// and on again when it comes back, comparing rectangles in pan space.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }
class CameraPanController;

class OffscreenDisabler : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<OffscreenDisabler>& t);

    // The box, in the object's own space: offset +- size / 2.
    eng::Vector3 size{1.0f};
    eng::Vector3 offset{0.0f};
    // What is switched; its own transform when unset.
    eng::Ref<eng::Transform> target;
    bool _isVisible = true;
    eng::Rect _panSpaceRect;
    eng::Vector3 _panSpaceOrigin{0.0f};
    eng::Ref<CameraPanController> _panController;

    // Whether two rectangles overlap by more than an edge.
    static bool Overlaps(const eng::Rect& a, const eng::Rect& b);

    void Start() override;
    void LateUpdate() override;
};
