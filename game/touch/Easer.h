#pragma once
// Eases one value from a start to an end over a duration of game time,
// optionally through an easing curve. A run does not end by itself: the
// owner calls End.
#include <optional>

#include "engine/math/AnimationCurve.h"

class Easer {
public:
    // When set, the time parameter passes through it before use.
    std::optional<eng::AnimationCurve> curve;

    // Starts (or replaces) a run from `from` to `to` lasting `time` seconds.
    void StartFromTo(float from, float to, float time);
    void End() { _startTime = -1.0f; }
    bool isRunning() const { return _startTime != -1.0f; }

    // 0 when not running, 1 for a run of no length, else the elapsed share,
    // not clamped (it passes 1 after the duration).
    float timeParam() const;
    // start + (end - start) * clamp01(curve(timeParam)).
    float value() const;

private:
    float _startTime = -1.0f;
    float _start = 0.0f;
    float _end = 0.0f;
    float _duration = 0.0f;
};
