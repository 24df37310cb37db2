#pragma once
// Turns its object to face the main camera, fully or only about its parent's
// up axis, optionally wobbling about the view direction.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class FaceMe : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FaceMe>& t);
    enum class FaceMeMode { Constrain_1_axes = 0, Constrain_2_axes = 1 };
    void Start() override;
    void LateUpdate() override;

    FaceMeMode faceMeMode = FaceMeMode::Constrain_1_axes;
    bool doWobble = false;
    float rotAngle = 0.0f;
    float wobbleSpeed = 0.1f;
    float wobbleAmount = 10.0f;
};
