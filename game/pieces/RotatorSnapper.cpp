/*
 * Touch handling and writing are split: drags only change a running total in degrees, and the
 * per-frame update copies that total into the target piece. StartDrag seeds the total, each Drag
 * adds the screen angle between the previous finger position and the new one, and Snap clears that
 * position so a later move can't measure from a stale point. The inherited _dragging and _snapping
 * flags decide which of these steps take effect.
 */
#include "game/pieces/RotatorSnapper.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/pieces/Rotatable.h"

namespace {
// Direction angle of a screen vector in [0, 360).
float ScreenAngle(eng::Vector3 v) {
    float a = glm::degrees(std::atan2(v.y, v.x));
    return a < 0.0f ? a + 360.0f : a;
}
// Clamp whose min above max gives min.
float ClampToLimits(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
} // namespace

void RotatorSnapper::Reflect(eng::TypeBuilder<RotatorSnapper>& t) {
    t.Base<Rotator>()
        .Field("pivotTransform", &RotatorSnapper::pivotTransform)
        .Field("lastPosition", &RotatorSnapper::lastPosition)
        .Field("box", &RotatorSnapper::box)
        .Field("_currentTotalRotation", &RotatorSnapper::_currentTotalRotation)
        .Field("maxRotation", &RotatorSnapper::maxRotation)
        .Field("minRotation", &RotatorSnapper::minRotation)
        .Field("limitRotation", &RotatorSnapper::limitRotation)
        .Field("softConstraint", &RotatorSnapper::softConstraint)
        .Field("softConstraintAmount", &RotatorSnapper::softConstraintAmount);
}

void RotatorSnapper::Start() {
    Rotator::Start();
    box = gameObject()->GetComponent<eng::BoxCollider>();
}

// An assigned pivot wins over the box's centre, and the handle's own position is the last resort.
eng::Vector3 RotatorSnapper::pivotPoint() const {
    if (const eng::Transform* pivot = pivotTransform.get()) return pivot->position();
    if (const eng::BoxCollider* b = box.get()) return b->bounds().center;
    return transform()->position();
}

void RotatorSnapper::StartDrag(eng::Vector3 position) {
    Rotator::StartDrag(position);
    // Starting from the piece's present angle keeps it from jumping on the first write.
    if (Rotatable* piece = target.get()) _currentTotalRotation = piece->currentAngle();
    lastPosition = position;
}

void RotatorSnapper::Drag(eng::Vector3 position, eng::Vector3) {
    Rotatable* piece = target.get();
    if (piece && !piece->AllowRotation()) {
        if (_dragging) Snap();
        return;
    }
    if (!_dragging) return;
    // A near-zero position means none is recorded, as after Snap, so this move only sets the
    // reference and turns nothing.
    if (glm::dot(lastPosition, lastPosition) < 1e-10f) {
        lastPosition = position;
        return;
    }
    eng::Camera* cam = eng::Camera::main();
    if (cam) {
        eng::Vector3 s = cam->WorldToScreenPoint(pivotPoint());
        s.z = 0.0f;
        // Old minus new: from 350 to 10 degrees gives 340, which the wrap below makes -20.
        float change = ScreenAngle(lastPosition - s) - ScreenAngle(position - s);
        // The short way round: a move across 0 degrees is a small turn, not
        // nearly a whole one the other way.
        if (change > 180.0f) change -= 360.0f;
        else if (change <= -180.0f) change += 360.0f;
        if (piece) {
            eng::Vector3 axis = piece->transform()->TransformVector(piece->axis);
            // The same finger motion is the opposite turn when the axis points away from the
            // viewer.
            if (glm::dot(axis, cam->transform()->forward()) > 0.0f) change = -change;
        }
        if (!limitRotation) {
            _currentTotalRotation += change;
        } else {
            // Clamping to the hard limits first stops overshoot from building up: with a maximum
            // of 90 and a soft band of 20, a total of 105 moved by 3 becomes 93, not 108.
            _currentTotalRotation = ClampToLimits(_currentTotalRotation, minRotation, maxRotation);
            float soft = softConstraint ? softConstraintAmount : 0.0f;
            _currentTotalRotation =
                ClampToLimits(_currentTotalRotation + change, minRotation - soft, maxRotation + soft);
        }
    }
    lastPosition = position;
}

void RotatorSnapper::Snap() {
    if (_snapping) return;
    Rotator::Snap();
    lastPosition = eng::Vector3(0.0f);
}

void RotatorSnapper::RotatorUpdate() {
    Rotator::RotatorUpdate();
    // Once snapping starts the total is no longer written, so it can't overwrite the settling
    // angle.
    if (_dragging && !_snapping)
        if (Rotatable* piece = target.get()) piece->SetCurrentAngle(_currentTotalRotation);
}

ENG_REGISTER_TYPE(RotatorSnapper);
