/*
 * Turns the angle of a Rotatable into a slide along deltaPos. Start fixes the rest position, and
 * Update passes the source's angle through Param and places the object at that position plus the
 * scaled delta. Update idles while the source is still, using _wasMoving to catch the frame in
 * which it stops.
 */
#include "game/linkages/RotationToMovement.h"

#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/pieces/Rotatable.h"

ENG_REGISTER_ENUM(RotationToMovement::Mode, {{"Angle", RotationToMovement::Mode::Angle},
                                             {"Sine", RotationToMovement::Mode::Sine},
                                             {"ConstrainedAngle", RotationToMovement::Mode::ConstrainedAngle},
                                             {"Triangle", RotationToMovement::Mode::Triangle}});

void RotationToMovement::Reflect(eng::TypeBuilder<RotationToMovement>& t) {
    t.Base<eng::Behaviour>()
        .Field("sourceRot", &RotationToMovement::sourceRot)
        .Field("deltaPos", &RotationToMovement::deltaPos)
        .Field("numRotations", &RotationToMovement::numRotations)
        .Field("lockWhenCharacterPresent", &RotationToMovement::lockWhenCharacterPresent)
        .Field("useZeroStartPosition", &RotationToMovement::useZeroStartPosition)
        .Field("rotationOffset", &RotationToMovement::rotationOffset)
        .Field("mode", &RotationToMovement::mode)
        .Field("forceUpdateEveryFrame", &RotationToMovement::forceUpdateEveryFrame)
        .Field("_startPos", &RotationToMovement::_startPos)
        .Field("_param", &RotationToMovement::_param)
        .Field("_wasMoving", &RotationToMovement::_wasMoving);
}

float RotationToMovement::Param(Mode mode, float angle, int rotationOffset, float numRotations) {
    // No turn count is read as one turn, not a division by zero.
    float turns = numRotations != 0.0f ? numRotations : 1.0f;
    // The angle becomes a fraction of the configured turns: 540 degrees with no offset over 2
    // turns gives 0.75.
    float a = (angle + static_cast<float>(rotationOffset)) / 360.0f / turns;
    switch (mode) {
    case Mode::Sine:
        // Eases from 0 at a = 0 to 1 at a = 0.5 and back to 0 at a = 1.
        return 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * a);
    case Mode::ConstrainedAngle: {
        // Rises over one full span of turns and falls over the next, so 1.25 gives 0.75. The
        // absolute value mirrors negative angles: -0.25 gives 0.25.
        float x = std::abs(std::fmod(a, 2.0f));
        return x > 1.0f ? 2.0f - x : x;
    }
    case Mode::Triangle: {
        // Rises and falls within a single span, peaking at a = 0.5; a = 0.75 gives 1.5, folded to
        // 0.5. Since fmod keeps the sign, negative results are shifted up by 2 before folding.
        float x = std::fmod(2.0f * a, 2.0f);
        if (x < 0.0f) x += 2.0f;
        return x > 1.0f ? 2.0f - x : x;
    }
    case Mode::Angle:
    default:
        return a;
    }
}

void RotationToMovement::Start() {
    Rotatable* source = sourceRot.get();
    // The heroine standing on the driven object keeps the source from turning.
    if (lockWhenCharacterPresent && source) source->characterDetector.AddParent(gameObject());
    // The reset must precede the capture below, or the slide would start from the old position.
    if (useZeroStartPosition) transform()->SetLocalPosition(eng::Vector3(0.0f));
    _startPos = transform()->localPosition();
}

void RotationToMovement::Update() {
    Rotatable* source = sourceRot.get();
    if (!source) return;
    bool moving = source->dragging() || source->snapping();
    // The frame after motion ends still passes, because _wasMoving is true, so the final resting
    // angle is applied before updates stop.
    if (!moving && !_wasMoving && !forceUpdateEveryFrame) return;
    _wasMoving = moving;
    _param = Param(mode, source->currentAngle(), rotationOffset, numRotations);
    // Computed from the fixed start rather than the current position, so repeated updates don't
    // accumulate.
    transform()->SetLocalPosition(_startPos + deltaPos * _param);
}

ENG_REGISTER_TYPE(RotationToMovement);
