#pragma once
// An easing curve held by a scene object, as the rig and the pieces read it:
// evaluated at a parameter that is 0 at the start and 1 at the end of an ease.
#include "engine/math/AnimationCurve.h"

class IEasingCurve {
public:
    virtual ~IEasingCurve() = default;
    virtual const eng::AnimationCurve& EasingCurve() const = 0;
};
