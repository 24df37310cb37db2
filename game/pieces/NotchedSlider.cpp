/*
 * Moves one number onto a notch by stepping position and speed in fixed slices of time. The owner
 * writes the public fields and calls Start, which derives the notch limits and may hold a notch at
 * once; Advance then turns frame time into AdvanceFixed calls. A step picks a notch, applies
 * spring and drag, moves, and only then tests for a notch crossing and for the bounds. Those tests
 * lead to Bounce or Snap, which may set the stationary flag that turns later steps into no-ops
 * until Start is called again.
 */
#include "game/pieces/NotchedSlider.h"

#include <cmath>
#include <limits>

#include "engine/reflect/Enum.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/time/Time.h"
#include "game/core/D.h"

ENG_REGISTER_ENUM(NotchedSlider::NotchType,
                  {{"Bounce", NotchedSlider::NotchType::Bounce}, {"Magnet", NotchedSlider::NotchType::Magnet}});

namespace {

// A notch index from a whole-number float. A separation of 0 gives infinite
// or undefined quotients; those become the lowest index instead of reaching
// an undefined float-to-int conversion.
int ToIndex(float whole) {
    // 2147483648 is the first float above the int range; the largest int itself has no exact
    // float, so the upper test has to be >= against this value.
    if (!std::isfinite(whole) || whole >= 2147483648.0f || whole < -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

} // namespace

void NotchedSlider::Reflect(eng::TypeBuilder<NotchedSlider>& t) {
    t.Field("pos", &NotchedSlider::pos)
        .Field("vel", &NotchedSlider::vel)
        .Field("wrapping", &NotchedSlider::wrapping)
        .Field("origin", &NotchedSlider::origin)
        .Field("min", &NotchedSlider::min)
        .Field("max", &NotchedSlider::max)
        .Field("notchSeparation", &NotchedSlider::notchSeparation)
        .Field("notchType", &NotchedSlider::notchType)
        .Field("_dragLinear", &NotchedSlider::_dragLinear)
        .Field("_notchSpringConstLinear", &NotchedSlider::_notchSpringConstLinear)
        .Field("_notchMaxSpeed", &NotchedSlider::_notchMaxSpeed)
        .Field("_snapMaxSpeed", &NotchedSlider::_snapMaxSpeed)
        .Field("edgeElasticity", &NotchedSlider::edgeElasticity)
        .Field("_stationary", &NotchedSlider::_stationary)
        .Field("_isCaptured", &NotchedSlider::_isCaptured)
        .Field("_bounceDir", &NotchedSlider::_bounceDir)
        .Field("_captureNotchIdx", &NotchedSlider::_captureNotchIdx)
        .Field("_minNotchIdx", &NotchedSlider::_minNotchIdx)
        .Field("_maxNotchIdx", &NotchedSlider::_maxNotchIdx)
        .Field("timeRemainder", &NotchedSlider::timeRemainder);
}

// The constants are fixed here and do not follow later writes to notchSeparation: a slider built
// with 90 and then set to 45 keeps the angle set.
NotchedSlider::NotchedSlider(bool wrapping, float min, float max, float notchSeparation)
    : wrapping(wrapping), min(min), max(max), notchSeparation(notchSeparation) {
    if (notchSeparation >= 90.0f) {
        // Angles in degrees.
        _dragLinear = 1.0f;
        _notchSpringConstLinear = 360.0f;
        _notchMaxSpeed = 360.0f;
        _snapMaxSpeed = 35.0f;
    } else {
        // Local units (also a separation that is not a number).
        _dragLinear = 5.0f;
        _notchSpringConstLinear = 20.0f;
        _notchMaxSpeed = 5.0f;
        _snapMaxSpeed = 1.5f;
    }
}

int NotchedSlider::ClampIdx(int idx) const {
    if (wrapping) return idx;
    if (idx < _minNotchIdx) return _minNotchIdx;
    if (idx > _maxNotchIdx) return _maxNotchIdx;
    return idx;
}

// Halves go to the even index: with origin 0 and separation 90, position 45 (0.5) gives notch 0
// and 135 (1.5) gives notch 2.
int NotchedSlider::GetNearestNotch(float p) const { return ClampIdx(ToIndex(eng::math::RoundHalfEven(GetPosParam(p)))); }
int NotchedSlider::GetNotchBelow(float p) const { return ClampIdx(ToIndex(std::floor(GetPosParam(p)))); }
int NotchedSlider::GetNotchAbove(float p) const { return ClampIdx(ToIndex(std::ceil(GetPosParam(p)))); }

// A held notch wins over everything else. Otherwise a slow slider takes the nearest notch and a
// fast one the next in its direction of travel, so it is not pulled backwards.
int NotchedSlider::SelectNotch(float p, float v) const {
    if (_isCaptured) return _captureNotchIdx;
    if (std::fabs(v) < _snapMaxSpeed) return GetNearestNotch(p);
    return v >= 0.0f ? GetNotchAbove(p) : GetNotchBelow(p);
}

// dir is the direction of travel in which crossing the notch counts as a hit.
void NotchedSlider::Capture(int idx, float dir) {
    _isCaptured = true;
    _captureNotchIdx = idx;
    _bounceDir = dir;
}

// Leaves the hit direction as it was. Start drops any capture, so this has an effect only after
// Start.
void NotchedSlider::CaptureWith(int notchIdx) {
    _isCaptured = true;
    _captureNotchIdx = notchIdx;
}

// With separation 90, a point 22.5 from its notch gives 1 - 45 / 90 = 0.5. The clamp matters past
// the last notch, where the distance can exceed half a separation.
float NotchedSlider::GetNotchProximityParam(float p) const {
    return eng::math::Clamp01(1.0f - 2.0f * std::fabs(p - NotchIdxToPos(GetNearestNotch(p))) / notchSeparation);
}

float NotchedSlider::GetNotchForce(float notchToPoint, float) const {
    return _isCaptured ? -_notchSpringConstLinear * eng::math::Sign(notchToPoint) : 0.0f;
}

void NotchedSlider::Start() {
    // Written as a negated test so that a NaN separation is reported too.
    if (!(notchSeparation > 0.0f)) D::Error("NotchedSlider: notch separation must be positive, is", notchSeparation);
    _stationary = false;
    _isCaptured = false;
    _captureNotchIdx = -1;
    // Rounded inwards, so both limits lie within the bounds: origin 0, separation 90 and bounds
    // -20 to 110 give notches 0 and 1. They must be set before GetNearestNotch below, which clamps
    // to them.
    _minNotchIdx = ToIndex(std::ceil((min - origin) / notchSeparation));
    _maxNotchIdx = ToIndex(std::floor((max - origin) / notchSeparation));
    if (std::fabs(vel) < _notchMaxSpeed) {
        int n = GetNearestNotch(pos);
        Capture(n, eng::math::Sign(NotchIdxToPos(n) - pos));
    }
}

float NotchedSlider::Advance(const eng::Transform*, eng::Vector3) {
    timeRemainder += eng::Time::deltaTime();
    // A frame of 0.02 s runs two steps and carries about 0.0033 s. The time is used up even when
    // the slider is already stationary.
    while (timeRemainder > kFixedStep) {
        AdvanceFixed(kFixedStep);
        timeRemainder -= kFixedStep;
    }
    return pos;
}

void NotchedSlider::AdvanceFixed(float dt) {
    // A stopped slider stays on its notch: a further step would let the
    // spring push it off again (its force never vanishes on the notch).
    if (_stationary) return;

    // Both come from the state before this step: b is the notch already held, if there is one,
    // while a may be a different one to hold from now on.
    int a = GetNearestNotch(pos);
    int b = SelectNotch(pos, vel);

    // Magnet sliders choose the nearest notch again on each slow step; Bounce sliders keep the
    // first one they capture until the next Start.
    if (std::fabs(vel) < _notchMaxSpeed) {
        if (notchType == NotchType::Magnet) {
            Capture(a, eng::math::Sign(NotchIdxToPos(a) - pos));
        } else if (!_isCaptured) {
            float toNotch = NotchIdxToPos(b) - pos;
            Capture(b, toNotch == 0.0f ? eng::math::Sign(vel) : eng::math::Sign(toNotch));
        }
    }

    float force = _isCaptured ? -_notchSpringConstLinear * eng::math::Sign(pos - NotchIdxToPos(b)) : 0.0f;
    // With the angle constants, a speed of -10 below the notch gains 360 / 120 = 3 and becomes -7,
    // and drag leaves about -6.94. The position then moves by the mean of the old and new speeds.
    float u1 = vel + force * dt;
    float u2 = u1 - u1 * _dragLinear * dt;
    // Drag never reverses the motion.
    if (eng::math::Sign(u2) != eng::math::Sign(u1)) u2 = 0.0f;
    pos += (vel + u2) * 0.5f * dt;
    vel = u2;

    if (_isCaptured && _bounceDir == eng::math::Sign(u2)) {
        if (u2 > 0.0f && pos > NotchIdxToPos(_captureNotchIdx)) HitNotch(_captureNotchIdx);
        // A bounce in the line above makes vel negative but puts pos exactly on the notch, so the
        // strict comparison prevents a second hit.
        if (vel < 0.0f && pos < NotchIdxToPos(_captureNotchIdx)) HitNotch(_captureNotchIdx);
    }

    if (!wrapping) {
        // Requiring outward speed lets a slider that is outside but already returning pass. A
        // bound that is itself a notch is captured first, so that the spring holds the slider
        // there if it does not stop at once.
        if (pos > max && vel > 0.0f) {
            if (!_isCaptured && max == NotchIdxToPos(_maxNotchIdx)) Capture(_maxNotchIdx, 1.0f);
            Bounce(max, _maxNotchIdx);
        }
        if (pos < min && vel < 0.0f) {
            if (!_isCaptured && min == NotchIdxToPos(_minNotchIdx)) Capture(_minNotchIdx, -1.0f);
            Bounce(min, _minNotchIdx);
        }
    }
}

void NotchedSlider::HitNotch(int notch) {
    if (notchType == NotchType::Bounce) {
        Bounce(NotchIdxToPos(notch), notch);
        return;
    }
    // The slider passes through with its direction kept. At elasticity 0.3 a crossing at 30
    // degrees per second leaves 9, under the limit of 35, and it snaps if within 0.9 degrees of a
    // 90-degree notch.
    vel *= edgeElasticity;
    if (std::fabs(vel) < _snapMaxSpeed && std::fabs(pos - NotchIdxToPos(notch)) < notchSeparation * 0.01f) Snap(notch);
}

void NotchedSlider::Bounce(float bouncePos, int notchIdx) {
    pos = bouncePos;
    vel = -vel * edgeElasticity;
    // A bound between notches, such as the edge of a soft band, is no resting place: there the
    // slider keeps its reversed speed, however small.
    if (std::fabs(vel) < _snapMaxSpeed && bouncePos == NotchIdxToPos(notchIdx)) {
        vel = 0.0f;
        pos = bouncePos;
        _stationary = true;
    }
}

void NotchedSlider::Snap(int notchIdx) {
    vel = 0.0f;
    pos = NotchIdxToPos(notchIdx);
    _stationary = true;
}
