/*
 * Turns the object toward a goal set by Trigger, using damped smoothing instead of a fixed clock.
 * Trigger adds the deltas to the current Euler angles and opens the navigation bracket; Update
 * calls Approach each frame until it reports arrival, then closes the bracket. The velocity fields
 * carry the smoothing state from frame to frame.
 */
#include "game/movers/AutoRotatorAdder.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/movers/AutoRotator.h"

void AutoRotatorAdder::Reflect(eng::TypeBuilder<AutoRotatorAdder>& t) {
    t.Base<eng::Behaviour>()
        .Field("deltaRotationX", &AutoRotatorAdder::deltaRotationX)
        .Field("deltaRotationY", &AutoRotatorAdder::deltaRotationY)
        .Field("deltaRotationZ", &AutoRotatorAdder::deltaRotationZ)
        .Field("targetRotationX", &AutoRotatorAdder::targetRotationX)
        .Field("targetRotationY", &AutoRotatorAdder::targetRotationY)
        .Field("targetRotationZ", &AutoRotatorAdder::targetRotationZ)
        .Field("snapDuration", &AutoRotatorAdder::snapDuration)
        .Field("dragCoefficient", &AutoRotatorAdder::dragCoefficient)
        .Field("snapping", &AutoRotatorAdder::snapping)
        .Field("reverting", &AutoRotatorAdder::reverting)
        .Target("DoTrigger", &AutoRotatorAdder::DoTrigger);
}

// Keeps the initial rotation as the goal for reverting.
void AutoRotatorAdder::Start() {
    const eng::Vector3 e = transform()->eulerAngles();
    _startRotationX = e.x;
    _startRotationY = e.y;
    _startRotationZ = e.z;
}

void AutoRotatorAdder::Trigger() {
    if (!snapping) {
        _nav.Open(gameObject());
        const eng::Vector3 e = transform()->eulerAngles();
        // Goals are not wrapped: 350 plus 90 is stored as 440. Approach takes the short way round,
        // so a delta of 270 turns back by 90.
        targetRotationX = e.x + deltaRotationX;
        targetRotationY = e.y + deltaRotationY;
        targetRotationZ = e.z + deltaRotationZ;
    }
    snapping = true;
}

bool AutoRotatorAdder::Approach(float gx, float gy, float gz) {
    const eng::Vector3 e = transform()->eulerAngles();
    const float dx = AutoRotator::SignedAngle(e.x, gx), dy = AutoRotator::SignedAngle(e.y, gy),
                dz = AutoRotator::SignedAngle(e.z, gz);
    // Smoothing only creeps toward its goal, so a tolerance ends the turn; writing the exact goal
    // keeps small errors from adding up over repeated triggers.
    if (std::fabs(dx) < 0.2f && std::fabs(dy) < 0.2f && std::fabs(dz) < 0.2f) {
        transform()->SetEulerAngles({gx, gy, gz});
        return true;
    }
    const float dt = eng::Time::deltaTime();
    // The goal is restated relative to the current angle: at 10 with a goal of 440, dx is 70 and
    // the smoothing aims at 80, not 440.
    transform()->SetEulerAngles({eng::math::SmoothDamp(e.x, e.x + dx, velocityX, snapDuration, dt),
                                 eng::math::SmoothDamp(e.y, e.y + dy, velocityY, snapDuration, dt),
                                 eng::math::SmoothDamp(e.z, e.z + dz, velocityZ, snapDuration, dt)});
    return false;
}

void AutoRotatorAdder::Update() {
    // A triggered turn takes precedence; reverting waits until it has finished.
    if (snapping) {
        if (Approach(targetRotationX, targetRotationY, targetRotationZ)) {
            snapping = false;
            _nav.Close();
        }
    } else if (reverting) {
        if (Approach(_startRotationX, _startRotationY, _startRotationZ)) reverting = false;
    }
}

ENG_REGISTER_TYPE(AutoRotatorAdder);
