#pragma once
// A critically damped smoother of one value toward a moving target, with
// separate ease times upward and downward: the speed parameter of mover
// sounds, ambience mixing and water levels follow their targets with it.
// A plain object; Advance() moves it by the frame's delta time.
class ValueSmoother {
public:
    float target = 0.0f;
    float easeUpTime = 0.1f;   // seconds, when the value rises toward the target
    float easeDownTime = 0.1f; // seconds, when it falls
    // The target is clamped to [minTarget, maxTarget] before each step.
    float maxTarget = 360.0f;
    float minTarget = -360.0f;
    // Closer than this to the target, the value lands on it.
    float clampDist = 0.1f;

    float smoothedValue() const { return _currValue; }
    float velocity() const { return _velocity; }

    // Value and target become value; the velocity 0.
    void Reset(float value);
    // One frame's step (Time::deltaTime()); returns the new value.
    float Advance();
    float Advance(float deltaTime);

private:
    float _currValue = 0.0f;
    float _velocity = 0.0f;
};
