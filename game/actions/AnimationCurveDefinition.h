#pragma once
// Holds one easing curve, evaluated at a parameter that is 0 at the start and
// 1 at the end of an ease; its value may leave 0..1 (overshoot). The scene
// objects "RotateSnapCurve" and "EaseInOutCurve" carry the defaults.
//
// Level data gives the curve as
//   "curve": {"keys": [[0, 0], [0.5, 1.2, 0, 0], {"time": 1, "value": 1, "in": 0, "out": 0}],
//             "tangents": "flat", "preWrapMode": "Clamp", "postWrapMode": "Clamp"}
// or as the bare list of keys. A key is [time, value], [time, value, in, out]
// or {"time", "value", "in", "out"}; keys without tangents take them from
// "tangents": "linear" (default: straight segments), "flat" or "step".
#include "engine/math/AnimationCurve.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "game/touch/IEasingCurve.h"

namespace eng {

template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const Json& j, AnimationCurve& v, LoadContext& ctx);
    static Json Write(const AnimationCurve& v, SaveContext& ctx);
};

template <class T> class TypeBuilder;

} // namespace eng

class AnimationCurveDefinition : public eng::Behaviour, public IEasingCurve {
public:
    static void Reflect(eng::TypeBuilder<AnimationCurveDefinition>& t);

    eng::AnimationCurve curve;

    const eng::AnimationCurve& EasingCurve() const override { return curve; }
};
