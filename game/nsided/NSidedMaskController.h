#pragma once
// One of a pair of masks: each frame the mask whose rest point lies nearer
// the camera (both when equally near) slides 8 units away along the level's
// view direction; the other stays at rest.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Camera;
}

class NSidedMaskController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedMaskController>& t);

    static constexpr float kSlide = 8.0f;

    eng::Vector3 startPosition() const { return _startPosition; }

    void Start() override;
    void LateUpdate() override;

    eng::Ref<NSidedMaskController> otherMask;
    eng::Ref<eng::Camera> cam;
    eng::Vector3 _startPosition{0.0f};
    eng::Vector3 _forward{0.0f};
};
