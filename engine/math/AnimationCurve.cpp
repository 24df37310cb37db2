/*
 * Evaluates curves made of keys joined by cubic segments, and provides fixed easing functions on 0
 * to 1. The constructor and AddKey keep the keys sorted by time, which the binary searches rely
 * on. Evaluate deals with times outside the keys through the wrap modes, then leaves the blending
 * to EvaluateInside.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace eng {

namespace {
bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Keys with equal times keep their given order here, whereas AddKey refuses a second key at
    // the same time.
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would make the slope below divide by zero, so the curve shrinks to one key
    // holding v0.
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, value, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{t0, value, 0.0f, 0.0f}, Keyframe{t1, value, 0.0f, 0.0f}});
}

float AnimationCurve::length() const { return keys_.size() < 2 ? 0.0f : keys_.back().time - keys_.front().time; }

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, which is both the place to insert it and
    // the only place a key of equal time can first appear.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= static_cast<int>(keys_.size())) return;
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    const float first = keys_.front().time, last = keys_.back().time, len = last - first;
    auto wrap = [&](WrapMode mode, float endValue) -> float {
        switch (mode) {
        // Time is shifted to start at 0 for the wrap and shifted back afterwards. With keys at 1
        // and 3, time 3.5 is wrapped as Repeat(2.5, 2).
        case WrapMode::Loop: return EvaluateInside(first + math::Repeat(t - first, len));
        case WrapMode::PingPong: return EvaluateInside(first + math::PingPong(t - first, len));
        case WrapMode::Clamp: break;
        }
        return endValue;
    };
    if (t < first) return wrap(preWrapMode, keys_.front().value);
    if (t > last) return wrap(postWrapMode, keys_.back().value);
    return EvaluateInside(t);
}

float AnimationCurve::EvaluateInside(float t) const {
    // The segment whose right key is the first one strictly after t, so a
    // time exactly on a key reads that key's own value.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                  [](float time, const Keyframe& k) { return time < k.time; });
    // A time on the last key has no key after it and ends here. Past both checks, right - 1 exists
    // and k0.time <= t < k1.time, so dt is above zero.
    if (right == keys_.end()) return keys_.back().value;
    if (right == keys_.begin()) return keys_.front().value;
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    // An infinite tangent makes a step: the left value holds until the right key is reached. It
    // also keeps infinity out of the arithmetic below.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, while s runs from 0 to 1 across the segment, so they
    // are scaled by its length. For Linear(0, 0, 2, 10) at t = 0.5, s is 0.25 and both tangents
    // become 10; the sum is 1.40625 + 1.5625 - 0.46875 = 2.5, on the straight line.
    const float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

namespace Easing {

namespace {
// Clamping the input makes the easings hold their end values outside 0 to 1.
float C(float t) { return math::Clamp01(t); }
} // namespace

float Linear(float t) { return C(t); }
float InQuad(float t) { t = C(t); return t * t; }
// InQuad mirrored: 0.25 becomes 0.75, and 1 - 0.5625 gives 0.4375.
float OutQuad(float t) { t = 1.0f - C(t); return 1.0f - t * t; }
float InOutQuad(float t) {
    t = C(t);
    if (t < 0.5f) return 2.0f * t * t;
    // u falls from 1 to 0 over the second half, so both halves meet at 0.5; t = 0.75 gives u = 0.5
    // and a result of 0.875.
    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u * 0.5f;
}
float InCubic(float t) { t = C(t); return t * t * t; }
float OutCubic(float t) { t = 1.0f - C(t); return 1.0f - t * t * t; }
float InOutCubic(float t) {
    t = C(t);
    if (t < 0.5f) return 4.0f * t * t * t;
    const float u = 2.0f - 2.0f * t;
    return 1.0f - u * u * u * 0.5f;
}
float InSine(float t) { return 1.0f - std::cos(C(t) * math::PI * 0.5f); }
float OutSine(float t) { return std::sin(C(t) * math::PI * 0.5f); }
float InOutSine(float t) { return 0.5f * (1.0f - std::cos(C(t) * math::PI)); }
float SmoothStep(float t) { t = C(t); return t * t * (3.0f - 2.0f * t); }

float Apply(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear: return Linear(t);
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return OutQuad(t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return OutCubic(t);
    case Ease::InOutCubic: return InOutCubic(t);
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return OutSine(t);
    case Ease::InOutSine: return InOutSine(t);
    case Ease::SmoothStep: return SmoothStep(t);
    }
    // A value outside the enum falls back to linear.
    return Linear(t);
}

} // namespace Easing
} // namespace eng
