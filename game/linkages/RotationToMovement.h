#pragma once
// Slides its object by a rotating source's angle: local position = start +
// deltaPos x t, with t from the angle by mode (a ramp, a cosine, or one of
// two triangle waves).
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class Rotatable;

class RotationToMovement : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RotationToMovement>& t);

    enum class Mode { Angle = 0, Sine = 1, ConstrainedAngle = 2, Triangle = 3 };
    // The parameter of an angle in degrees for a mode.
    static float Param(Mode mode, float angle, int rotationOffset, float numRotations);

    void Start() override;
    void Update() override;

    eng::Ref<Rotatable> sourceRot;
    eng::Vector3 deltaPos{0.0f};
    float numRotations = 1.0f;
    bool lockWhenCharacterPresent = true;
    bool useZeroStartPosition = false;
    int rotationOffset = 0;
    Mode mode = Mode::Angle;
    bool forceUpdateEveryFrame = false;
    eng::Vector3 _startPos{0.0f};
    float _param = 0.0f;
    bool _wasMoving = false;
};
