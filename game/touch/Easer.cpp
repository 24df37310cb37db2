/*
 * Computes an eased value from the game clock on request, so a run needs no update per frame.
 */
#include "game/touch/Easer.h"

#include "engine/math/Math.h"
#include "engine/time/Time.h"

void Easer::StartFromTo(float from, float to, float time) {
    _startTime = eng::Time::time();
    _start = from;
    _end = to;
    _duration = time;
}

float Easer::timeParam() const {
    if (!isRunning()) return 0.0f;
    if (_duration <= 0.0f) return 1.0f;
    return (eng::Time::time() - _startTime) / _duration;
}

float Easer::value() const {
    float p = timeParam();
    if (curve) p = curve->Evaluate(p);
    // Clamping follows the curve, so a curve result of 1.2 still yields the end value.
    return _start + (_end - _start) * eng::math::Clamp01(p);
}
