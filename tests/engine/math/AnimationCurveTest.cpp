/*
 * Checks keyframe curves and easing functions against values worked out by hand. A curve keeps its
 * keys sorted by time; Evaluate first brings a time outside the keys back into range by the wrap
 * mode of that side, then blends the two neighbouring keys with a cubic Hermite segment, or holds
 * the left value if a tangent is infinite. The easing functions map 0..1 to 0..1 and are checked
 * for their ends, for never falling, and at known points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

using namespace eng;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}

TEST(AnimationCurve, EmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    // A keyframe is time, value, in tangent, out tangent. With one key there is no segment, so the
    // tangents of 5 have no effect and the value is 7 everywhere.
    AnimationCurve one({Keyframe{2, 7, 5, 5}});
    for (float t : {-10.0f, 2.0f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
    EXPECT_EQ(one.length(), 0.0f);
}

TEST(AnimationCurve, HermiteSegmentUsesTangentsScaledBySegmentLength) {
    // Keys (0, 0, out 1) and (2, 4, in 0): at s = 0.5 the basis gives
    // 0.5*0 + 0.125*(1*2) + 0.5*4 - 0.125*(0*2) = 2.25.
    AnimationCurve c({Keyframe{0, 0, 0, 1}, Keyframe{2, 4, 0, 0}});
    EXPECT_NEAR(c.Evaluate(1), 2.25f, 1e-6f);
    // s = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.140625f * 2 + 0.15625f * 4, 1e-6f);
    EXPECT_EQ(c.Evaluate(0), 0.0f);
    EXPECT_EQ(c.Evaluate(2), 4.0f);
}

TEST(AnimationCurve, LinearEaseInOutAndConstant) {
    const AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 30);
    const AnimationCurve ease = AnimationCurve::EaseInOut(1, 10, 3, 30);
    const AnimationCurve flat = AnimationCurve::Constant(1, 3, 6);
    struct Case { float t, linear, ease; };
    // Inside the keys the line is 10 * t. The ease has flat tangents: t = 1.5 is s = 0.25, whose
    // weight is 0.15625, giving 10 + 3.125 = 13.125, and t = 2.5 mirrors it at 26.875. The times 0
    // and 9 lie outside and give the end values.
    const Case table[] = {{1, 10, 10}, {1.5f, 15, 10 + 20 * 0.15625f}, {2, 20, 20}, {2.5f, 25, 30 - 20 * 0.15625f},
                          {3, 30, 30}, {0, 10, 10}, {9, 30, 30}};
    for (const Case& c : table) {
        EXPECT_NEAR(linear.Evaluate(c.t), c.linear, 1e-5f) << c.t;
        EXPECT_NEAR(ease.Evaluate(c.t), c.ease, 1e-5f) << c.t;
        EXPECT_EQ(flat.Evaluate(c.t), 6.0f) << c.t;
    }
    // The length is the time span, 3 - 1, not the number of keys.
    EXPECT_EQ(linear.length(), 2.0f);
    // Equal times give a single key.
    EXPECT_EQ(AnimationCurve::Linear(1, 5, 1, 9).keys().size(), 1u);
}

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
    // Linear from (1, 10) to (3, 30): value = 10 * t inside.
    struct Case { WrapMode mode; float t, expected; };
    // The keys span 2, starting at 1. Loop at 4.5: 3.5 past the start leaves 1.5, so t = 2.5 and
    // the value is 25. PingPong at 4.5: 3.5 lies on the way back, 0.5 from the start, so t = 1.5
    // and the value is 15. Loop at 5 falls on the start of a period and gives the first key, 10,
    // not the last.
    const Case table[] = {
        {WrapMode::Clamp, 0.5f, 10},    {WrapMode::Clamp, -7, 10},      {WrapMode::Clamp, 4.5f, 30},
        {WrapMode::Loop, 4.5f, 25},     {WrapMode::Loop, 4, 20},        {WrapMode::Loop, 0.5f, 25},
        {WrapMode::Loop, -3.5f, 25},    {WrapMode::Loop, 5, 10},        {WrapMode::PingPong, 4.5f, 15},
        {WrapMode::PingPong, 4, 20},    {WrapMode::PingPong, 0.5f, 15}, {WrapMode::PingPong, 5, 10},
        {WrapMode::PingPong, 6.5f, 25}, {WrapMode::PingPong, -1, 30},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " t " << c.t);
        AnimationCurve curve = AnimationCurve::Linear(1, 10, 3, 30);
        curve.preWrapMode = c.mode;
        curve.postWrapMode = c.mode;
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-4f);
        // Inside the keys the wrap modes change nothing.
        EXPECT_NEAR(curve.Evaluate(2.2f), 22.0f, 1e-4f);
    }
    // Pre and post are independent.
    AnimationCurve mixed = AnimationCurve::Linear(1, 10, 3, 30);
    mixed.preWrapMode = WrapMode::Loop;
    EXPECT_NEAR(mixed.Evaluate(0.5f), 25.0f, 1e-4f);
    // postWrapMode was left alone here, and its default clamps to the last key.
    EXPECT_EQ(mixed.Evaluate(4.5f), 30.0f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    // The infinite out tangent turns the first segment into a step: it stays at 1 right up to t =
    // 1, where the next key's 5 takes over.
    AnimationCurve out({Keyframe{0, 1, 0, kInf}, Keyframe{1, 5, 0, 0}, Keyframe{2, 3, 0, 0}});
    EXPECT_EQ(out.Evaluate(0), 1.0f);
    EXPECT_EQ(out.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(out.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(out.Evaluate(1), 5.0f);
    EXPECT_NEAR(out.Evaluate(1.5f), 4.0f, 1e-5f); // the next segment is smooth again
    // An infinite in tangent on the right-hand key has the same effect, also when it is negative.
    AnimationCurve in({Keyframe{0, 1, 0, 0}, Keyframe{1, 5, -kInf, 0}});
    EXPECT_EQ(in.Evaluate(0.7f), 1.0f);
    EXPECT_EQ(in.Evaluate(1), 5.0f);
}

TEST(AnimationCurve, KeysStaySortedAndUnique) {
    AnimationCurve c;
    // AddKey returns the index where the key landed: 0 goes in front of 2, then 1 goes between
    // them at index 1.
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    // A second key at time 1 is refused with -1, and the old value 10 stays, as checked below.
    EXPECT_EQ(c.AddKey(Keyframe{1, 99, 0, 0}), -1);
    ASSERT_EQ(c.keys().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.keys()[i].time, static_cast<float>(i));
    EXPECT_EQ(c.keys()[1].value, 10.0f);
    EXPECT_EQ(c.length(), 2.0f);
    c.RemoveKey(0);
    // Index 7 does not exist; the call is ignored.
    c.RemoveKey(7);
    EXPECT_EQ(c.keys().front().time, 1.0f);
    // Unsorted keys given at construction are sorted.
    AnimationCurve given({Keyframe{3, 30}, Keyframe{1, 10}, Keyframe{2, 20}});
    EXPECT_EQ(given.keys().front().time, 1.0f);
    EXPECT_EQ(given.Evaluate(2), 20.0f);
}

TEST(Easing, ShapesMeetTheirEndsAndKnownPoints) {
    using Easing::Ease;
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::SmoothStep}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(Easing::Apply(e, 0), 0.0f, 1e-6f);
        EXPECT_NEAR(Easing::Apply(e, 1), 1.0f, 1e-6f);
        // Input outside 0..1 is clamped, so -2 acts like 0 and 3 like 1.
        EXPECT_NEAR(Easing::Apply(e, -2), 0.0f, 1e-6f);
        EXPECT_NEAR(Easing::Apply(e, 3), 1.0f, 1e-6f);
        float prev = 0;
        for (int i = 1; i <= 20; ++i) {
            const float v = Easing::Apply(e, i / 20.0f);
            // The small allowance is for rounding, so a flat stretch does not fail.
            EXPECT_GE(v, prev - 1e-6f) << "not monotonic at " << i;
            prev = v;
        }
    }
    struct Case { float (*f)(float); float t, expected; };
    // These call the functions directly, not through Apply. For example, InOutCubic at 0.75 is 1 -
    // 4 * 0.25^3 = 0.9375, and SmoothStep at 0.25 is 0.0625 * (3 - 0.5) = 0.15625.
    const Case table[] = {
        {Easing::InQuad, 0.5f, 0.25f},       {Easing::OutQuad, 0.5f, 0.75f},     {Easing::InOutQuad, 0.25f, 0.125f},
        {Easing::InOutQuad, 0.75f, 0.875f},  {Easing::InCubic, 0.5f, 0.125f},    {Easing::OutCubic, 0.5f, 0.875f},
        {Easing::InOutCubic, 0.75f, 0.9375f}, {Easing::InOutCubic, 0.5f, 0.5f}, {Easing::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Easing::OutSine, 0.5f, std::sqrt(0.5f)}, {Easing::InOutSine, 0.25f, 0.5f * (1 - std::sqrt(0.5f))},
        {Easing::SmoothStep, 0.25f, 0.15625f}, {Easing::Linear, 0.3f, 0.3f},
    };
    for (const Case& c : table) EXPECT_NEAR(c.f(c.t), c.expected, 1e-6f) << c.t;
}
