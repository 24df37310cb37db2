/*
 * Moves a stored value toward its clamped target by one spring step per call, keeping the velocity
 * between calls so that a target changed midway bends the motion instead of restarting it.
 */
#include "game/audio/ValueSmoother.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/time/Time.h"

void ValueSmoother::Reset(float value) {
    target = value;
    _currValue = value;
    _velocity = 0.0f;
}

float ValueSmoother::Advance() { return Advance(eng::Time::deltaTime()); }

// From rest at 0 with target 10, ease time 0.1 and dt 0.02: omega is 20, x 0.4, k about 0.67 and
// tmp -4, so the value becomes 10 - 14 * 0.67, about 0.62.
float ValueSmoother::Advance(float dt) {
    const float t = eng::math::Clamp(target, minTarget, maxTarget);
    const float diff = _currValue - t;
    const float easeTime = diff > 0.0f ? easeDownTime : easeUpTime;
    // An ease time of zero would divide by zero below, so it means an immediate jump.
    if (easeTime <= 0.0f || std::fabs(diff) < clampDist) {
        _currValue = t;
        _velocity = 0.0f;
        return _currValue;
    }
    // The usual critically damped spring step, solved approximately for one frame.
    const float omega = 2.0f / easeTime;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float tmp = (_velocity + omega * diff) * dt;
    _velocity = (_velocity - omega * tmp) * k;
    _currValue = t + (diff + tmp) * k;
    return _currValue;
}
