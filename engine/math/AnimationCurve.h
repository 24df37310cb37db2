#pragma once
// Keyed float curves with Hermite segments, and the usual easing shapes.
#include <vector>

namespace eng {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per second) arriving at and leaving the key. An infinite
    // tangent makes the segment a step that holds the left key's value.
    float inTangent = 0;
    float outTangent = 0;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// How a curve is read before its first key (pre) and after its last (post).
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (stable, so keys at equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Zero tangents at both ends: slow out, slow in.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // 0 without keys, the value with one key.
    float Evaluate(float t) const;

    // Inserts in time order and returns the key's index, or -1 (and changes
    // nothing) when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    void RemoveKey(int index);
    const std::vector<Keyframe>& keys() const { return keys_; }
    // Last key time minus first; 0 with fewer than two keys.
    float length() const;

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float EvaluateInside(float t) const;
    std::vector<Keyframe> keys_;
};

// Easing shapes on 0..1; the input is clamped to 0..1, each maps 0 to 0 and 1 to 1.
namespace Easing {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, SmoothStep };

float Linear(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float SmoothStep(float t);
float Apply(Ease ease, float t);

} // namespace Easing
} // namespace eng
