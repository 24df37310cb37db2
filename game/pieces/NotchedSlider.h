#pragma once
// One-dimensional settle of a released piece onto a notch: fast pieces coast
// under linear drag; slow ones are pulled to a notch by a constant-force
// spring and lose speed each time they cross it, until a slow crossing close
// to the notch stops them exactly on it. Non-wrapping sliders bounce off
// their bounds. The simulation runs in fixed steps of 1/120 s with the
// remainder carried, so a settle is the same at every frame rate.
//
// The value is whatever the owner hands it: an angle in degrees for a
// rotating piece, a local coordinate for an axis dragger.
#include "engine/math/Math.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}

class NotchedSlider {
public:
    enum class NotchType { Bounce = 0, Magnet = 1 };

    static void Reflect(eng::TypeBuilder<NotchedSlider>& t);

    // The physics constants are chosen here by the separation given: angle
    // constants for 90 or more, axis constants otherwise.
    NotchedSlider(bool wrapping = false, float min = 0.0f, float max = 0.0f, float notchSeparation = 1.0f);

    float pos = 0.0f;
    float vel = 0.0f;
    // No bounds: min, max and the notch index limits are ignored.
    bool wrapping = false;
    // Position of notch 0.
    float origin = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
    // Must be positive.
    float notchSeparation = 1.0f;
    NotchType notchType = NotchType::Magnet;
    float edgeElasticity = 0.3f;
    // Simulated time still owed to the fixed-step loop.
    float timeRemainder = 0.0f;

    static constexpr float kFixedStep = 1.0f / 120.0f;

    // Begins a settle from the position, velocity, bounds and notches written.
    void Start();
    // Advances by the frame's delta time and returns the position. The two
    // arguments take no part in the computation.
    float Advance(const eng::Transform* parent = nullptr, eng::Vector3 dir = {});
    bool stationary() const { return _stationary; }

    // A bound or notch hit then takes all of the speed.
    void DisableEdgeBounce() { edgeElasticity = 0.0f; }
    void CaptureWith(int notchIdx);
    // 1 on a notch, 0 halfway between two.
    float GetNotchProximityParam(float p) const;
    float GetNotchForce(float notchToPoint, float velocity) const;

    float NotchIdxToPos(int idx) const { return origin + notchSeparation * static_cast<float>(idx); }
    float GetPosParam(float p) const { return (p - origin) / notchSeparation; }
    int GetNearestNotch(float p) const;
    int GetNotchBelow(float p) const;
    int GetNotchAbove(float p) const;

    // One fixed step.
    void AdvanceFixed(float timeStep);

    bool isCaptured() const { return _isCaptured; }
    int captureNotchIdx() const { return _captureNotchIdx; }
    float bounceDir() const { return _bounceDir; }
    int minNotchIdx() const { return _minNotchIdx; }
    int maxNotchIdx() const { return _maxNotchIdx; }
    float dragLinear() const { return _dragLinear; }
    float notchSpringConstLinear() const { return _notchSpringConstLinear; }
    float notchMaxSpeed() const { return _notchMaxSpeed; }
    float snapMaxSpeed() const { return _snapMaxSpeed; }

private:
    int ClampIdx(int idx) const;
    int SelectNotch(float p, float v) const;
    void Capture(int idx, float dir);
    void HitNotch(int notch);
    void Bounce(float bouncePos, int notchIdx);
    void Snap(int notchIdx);

    float _dragLinear = 5.0f;
    float _notchSpringConstLinear = 20.0f;
    float _notchMaxSpeed = 5.0f;
    float _snapMaxSpeed = 1.5f;
    bool _stationary = true;
    bool _isCaptured = false;
    float _bounceDir = 1.0f;
    int _captureNotchIdx = -1;
    int _minNotchIdx = 0;
    int _maxNotchIdx = 0;
};
