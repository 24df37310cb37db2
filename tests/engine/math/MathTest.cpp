/*
 * Checks the math library against hand-computed values and against second, independent ways to
 * reach the same result. The rotation tests fix the conventions that the rest relies on: +z is
 * forward, +x right, +y up, angles are in degrees, and Euler angles apply roll, then pitch, then
 * yaw. The scalar, vector, matrix and bounds tests concentrate on edges such as halves, wrapped
 * angles, zero vectors and touching boxes. Near and SameRotation compare with a tolerance and
 * print both vectors, or the angle between the rotations, when they fail.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/Math.h"

using namespace eng;
using namespace eng::math;

namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    // Written as "within tolerance" so that a NaN distance fails: any comparison with NaN is
    // false.
    if (Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolDegrees = 1e-3f) {
    // Compares by angle, not by component, because q and -q have opposite components but are the
    // same rotation.
    const float angle = Angle(a, b);
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Rotations written out by hand, in the standard right-hand-rule form the
// runtime's axes use (so +90 about +y turns +z into +x).
Vector3 RotX(Vector3 v, float deg) {
    // Worked in double and rounded once at the end, so the expected value adds little error of its
    // own. At +90, +y turns into +z and +z into -y.
    const double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    return Vector3(v.x, float(v.y * c - v.z * s), float(v.y * s + v.z * c));
}
Vector3 RotY(Vector3 v, float deg) {
    const double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    return Vector3(float(v.x * c + v.z * s), v.y, float(-v.x * s + v.z * c));
}
Vector3 RotZ(Vector3 v, float deg) {
    // At +90 this turns +x into +y.
    const double a = deg * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    return Vector3(float(v.x * c - v.y * s), float(v.x * s + v.y * c), v.z);
}

} // namespace

// ---------------------------------------------------------------- rotations

TEST(MathRotation, AxisConventions) {
    EXPECT_TRUE(Near(Rotate(AngleAxis(90, Up()), Forward()), Right()));
    // Positive pitch tips the forward axis down; positive roll turns right into up.
    EXPECT_TRUE(Near(Rotate(Euler(90, 0, 0), Forward()), Down()));
    EXPECT_TRUE(Near(Rotate(Euler(0, 0, 90), Right()), Up()));
    EXPECT_TRUE(Near(Cross(Up(), Forward()), Right()));
    // A non-unit axis is normalised, a zero axis is no rotation.
    EXPECT_TRUE(SameRotation(AngleAxis(40, Vector3(0, 5, 0)), AngleAxis(40, Up())));
    EXPECT_TRUE(SameRotation(AngleAxis(40, Vector3(0.0f)), Identity()));
}

TEST(MathRotation, EulerAppliesZThenXThenY) {
    const Vector3 v(0.3f, -0.7f, 1.1f);
    for (Vector3 e : {Vector3(30, 40, 0), Vector3(30, 40, 50), Vector3(-60, 120, 15), Vector3(90, 45, 30)}) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Vector3 expected = RotY(RotX(RotZ(v, e.z), e.x), e.y);
        EXPECT_TRUE(Near(Rotate(Euler(e), v), expected));
        // In a quaternion product the rightmost factor acts first, so this is the same order as
        // the nested calls above: z, then x, then y.
        EXPECT_TRUE(SameRotation(Euler(e), AngleAxis(e.y, Up()) * AngleAxis(e.x, Right()) * AngleAxis(e.z, Forward())));
    }
}

TEST(MathRotation, EulerAnglesRoundTrip) {
    // Each angle comes back in 0..360 exactly as given (pitch within +-90).
    const Vector3 table[] = {
        {0, 0, 0},      {10, 20, 30},    {80, 200, 310}, {300, 45, 135}, {359, 1, 2},    {45, 0, 180},
        {0, 180, 0},    {0, 0, 270},     {89.5f, 10, 20}, {270.5f, 300, 5}, {90, 30, 0}, {270, 120, 0},
        {90, 0, 0},     {270, 0, 0},
    };
    // The rows with pitch 90 or 270 have roll 0 on purpose. There yaw and roll turn about the same
    // line, and EulerAngles reports the whole turn as yaw, so another roll could not come back as
    // given.
    for (Vector3 e : table) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Vector3 back = EulerAngles(Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // Compared through DeltaAngle, so that 359.999 counts as close to 0.
            EXPECT_NEAR(DeltaAngle(back[i], e[i]), 0.0f, 2e-3f) << "axis " << i;
        }
    }
}

TEST(MathRotation, EulerAnglesRebuildsAnyRotation) {
    // Outside +-90 pitch, or at +-90 with roll, the angles differ but the rotation must not.
    const Vector3 table[] = {{120, 10, 20}, {-135, 250, 75}, {90, 30, 20}, {-90, 70, 200}, {90, 0, 45},
                             {89.9999f, 10, 80}, {180, 180, 180}, {33, -47, 611}};
    for (Vector3 e : table) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quaternion q = Euler(e);
        const Vector3 back = EulerAngles(q);
        EXPECT_TRUE(SameRotation(Euler(back), q, 5e-3f));
        // Pitch comes back within 90 degrees of level, that is in 0..90 or 270..360. A pitch of
        // 120 therefore returns as 60, with yaw and roll each turned by 180: (120, 10, 20) and
        // (60, 190, 200) are the same rotation.
        EXPECT_TRUE(back.x <= 90.0f + 1e-3f || back.x >= 270.0f - 1e-3f) << back.x;
    }
    // Straight up or down, the turn goes into yaw and roll reads 0.
    const Vector3 locked = EulerAngles(Euler(90, 30, 20));
    EXPECT_NEAR(locked.x, 90.0f, 1e-3f);
    EXPECT_NEAR(locked.z, 0.0f, 1e-3f);
    // At pitch 90 the roll axis points down, so roll counts against yaw: 30 - 20 = 10.
    EXPECT_NEAR(DeltaAngle(locked.y, 10.0f), 0.0f, 1e-3f);
    for (float pitch : {90.0f, 270.0f}) {
        // Apart from 0, steps of 29 and 37 hit no multiple of 90 in this range, so the sweep
        // covers uneven combinations at both poles.
        for (int yaw = 0; yaw < 360; yaw += 29) {
            for (int roll = 0; roll < 360; roll += 37) {
                SCOPED_TRACE(testing::Message() << pitch << "," << yaw << "," << roll);
                const Quaternion q = Euler(pitch, float(yaw), float(roll));
                const Vector3 e = EulerAngles(q);
                EXPECT_NEAR(DeltaAngle(e.x, pitch), 0.0f, 1e-3f);
                EXPECT_NEAR(DeltaAngle(e.z, 0.0f), 0.0f, 1e-3f);
                EXPECT_TRUE(SameRotation(Euler(e), q, 5e-3f));
            }
        }
    }
    // A scaled quaternion reads as its rotation.
    EXPECT_TRUE(Near(EulerAngles(Euler(10, 20, 30) * 3.0f), Vector3(10, 20, 30), 1e-3f));
}

TEST(MathRotation, LookRotationAxes) {
    struct Case { Vector3 forward, up; };
    const Case table[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 2, 3}, {0, 1, 0}},
                          {{0.2f, -1, 0.1f}, {0, 1, 0}}, {{1, 1, 0}, {0, 0, 1}}, {{0, 0, 5}, {1, 1, 0}}};
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const Quaternion q = LookRotation(c.forward, c.up);
        const Vector3 z = Normalized(c.forward);
        // Builds the expected axes separately: z along forward, x across up and z, y across z and
        // x. The up argument is only a hint, since y is the part of it perpendicular to forward;
        // for forward (1, 2, 3) the resulting up is not (0, 1, 0). Up must not be parallel to
        // forward here, or the cross product would be zero.
        const Vector3 x = Normalized(Cross(c.up, z));
        const Vector3 y = Cross(z, x);
        EXPECT_TRUE(Near(Rotate(q, Forward()), z));
        EXPECT_TRUE(Near(Rotate(q, Right()), x));
        EXPECT_TRUE(Near(Rotate(q, Up()), y));
    }
    EXPECT_TRUE(SameRotation(LookRotation(Right()), AngleAxis(90, Up())));
}

TEST(MathRotation, LookRotationDegenerateCases) {
    EXPECT_TRUE(SameRotation(LookRotation(Vector3(0.0f)), Identity()));
    // Up along forward: another up is chosen, the result is still a proper rotation.
    for (Vector3 f : {Up(), Down(), Forward(), Vector3(0, -3, 0)}) {
        SCOPED_TRACE(testing::Message() << f.x << "," << f.y << "," << f.z);
        // With forward passed as its own up, the cross product that should give the right axis is
        // zero.
        const Quaternion q = LookRotation(f, f);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(Rotate(q, Forward()), Normalized(f)));
        // Just the right angle to forward is required; which perpendicular up gets picked is left
        // open here.
        EXPECT_NEAR(Dot(Rotate(q, Up()), Normalized(f)), 0.0f, 1e-5f);
    }
    // Looking straight down reads as a pure pitch.
    EXPECT_TRUE(SameRotation(LookRotation(Down()), Euler(90, 0, 0)));
    EXPECT_TRUE(SameRotation(LookRotation(Up()), Euler(-90, 0, 0)));
}

TEST(MathRotation, FromToRotation) {
    struct Case { Vector3 from, to; };
    const Case table[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {3, 0, 3}}, {{1, 2, 3}, {-2, 0.5f, 1}},
                          {{0, 1, 0}, {0, -1, 0}}, {{1, 0, 0}, {-1, 0, 0}}, {{1, 1, 1}, {1, 1, 1}}};
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z);
        const Quaternion q = FromToRotation(c.from, c.to);
        // A rotation keeps lengths, so both sides are normalised first: (0, 0, 2) and (3, 0, 3)
        // differ in length as well as direction.
        EXPECT_TRUE(Near(Rotate(q, Normalized(c.from)), Normalized(c.to)));
        // The turn must be no larger than the angle between the vectors, which rules out a
        // rotation that arrives at the target with an extra twist. For opposite vectors this still
        // leaves the axis open, as many half turns fit.
        EXPECT_NEAR(Angle(q, Identity()), Angle(c.from, c.to), 1e-3f);
    }
}

TEST(MathRotation, AngleBetweenRotations) {
    EXPECT_NEAR(Angle(Identity(), AngleAxis(30, Up())), 30.0f, 1e-4f);
    // 250 - 10 is 240, but the shorter way round is 120.
    EXPECT_NEAR(Angle(AngleAxis(10, Right()), AngleAxis(250, Right())), 120.0f, 1e-3f);
    // q and -q are the same rotation.
    const Quaternion q = Euler(10, 20, 30);
    EXPECT_NEAR(Angle(q, -q), 0.0f, 1e-4f);
    // Small angles are not lost to acos.
    EXPECT_NEAR(Angle(Identity(), AngleAxis(0.01f, Forward())), 0.01f, 1e-4f);
}

TEST(MathRotation, SlerpAndRotateTowards) {
    const Quaternion a = Identity(), b = AngleAxis(90, Up());
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), AngleAxis(45, Up())));
    // The factor is clamped, so 2 gives the end rotation and does not turn on to 180.
    EXPECT_TRUE(SameRotation(Slerp(a, b, 2.0f), b));
    // Shortest way, even when the quaternions sit on opposite hemispheres.
    EXPECT_TRUE(SameRotation(Slerp(a, -AngleAxis(60, Up()), 0.5f), AngleAxis(30, Up())));
    EXPECT_TRUE(SameRotation(RotateTowards(a, b, 30), AngleAxis(30, Up())));
    // A step larger than the 90 degrees left stops at the target.
    EXPECT_TRUE(SameRotation(RotateTowards(a, b, 400), b));
    EXPECT_TRUE(SameRotation(Inverse(b) * b, Identity()));
}

TEST(MathRotation, VectorRotateTowardsTurnsByAtMostTheStepAndKeepsLength) {
    // The result has the length of from and takes just a direction from to: (2, 0, 0) turned fully
    // towards (0, 0, 5) is (0, 0, 2). A zero vector on either side offers no direction to turn, so
    // from is returned as it is.
    struct Case {
        const char* name;
        Vector3 from, to;
        float maxDegrees;
        Vector3 expected;
    } cases[] = {
        {"within the step: along to, own length", {2, 0, 0}, {0, 0, 5}, 90, {0, 0, 2}},
        {"limited", {1, 0, 0}, {0, 0, 1}, 30, {std::cos(30 * Deg2Rad), 0, std::sin(30 * Deg2Rad)}},
        {"no step", {0, 0, 3}, {1, 0, 0}, 0, {0, 0, 3}},
        {"zero target keeps from", {0, 0, 1}, {0, 0, 0}, 45, {0, 0, 1}},
        {"zero from stays zero", {0, 0, 0}, {1, 0, 0}, 45, {0, 0, 0}},
        {"opposite turns across", {1, 0, 0}, {-1, 0, 0}, 180, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 got = RotateTowards(c.from, c.to, c.maxDegrees);
        EXPECT_NEAR(Distance(got, c.expected), 0.0f, 1e-5f) << c.name;
    }
    // Opposite vectors have a zero cross product, so some other axis has to be chosen. The test
    // accepts any such axis by checking the angle alone.
    const Vector3 half = RotateTowards(Vector3(0, 1, 0), Vector3(0, -1, 0), 90);
    EXPECT_NEAR(Angle(half, Vector3(0, 1, 0)), 90.0f, 1e-3f) << "opposite along y still turns";
}

// ---------------------------------------------------------------- scalars

TEST(MathScalar, RoundHalfEven) {
    struct Case { float in, out; };
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 4194304.5 is in the
    // largest range where a float still has halves. 0.49999997 would become 1 if rounding were
    // done by adding 0.5 and cutting off, because the sum rounds up to 1.
    const Case table[] = {{2.5f, 2},   {3.5f, 4},   {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0},   {1.5f, 2},
                          {-0.5f, 0},  {2.4f, 2},   {2.6f, 3},   {-2.6f, -3}, {-2.4f, -2}, {0, 0},
                          {7, 7},      {4194304.5f, 4194304}, {4194305.5f, 4194306}, {0.49999997f, 0}};
    for (const Case& c : table) {
        // -0.0f equals 0.0f here, so the sign of the zero from -0.5 is not fixed by the test.
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
        EXPECT_EQ(RoundHalfEvenToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // Values beyond int are limited to its ends and NaN gives 0, since a plain cast of such floats
    // is undefined in C++.
    EXPECT_EQ(RoundHalfEvenToInt(1e10f), INT_MAX);
    EXPECT_EQ(RoundHalfEvenToInt(-1e10f), INT_MIN);
    EXPECT_EQ(RoundHalfEvenToInt(std::nanf("")), 0);
    // A vector rounds each component on its own, halves to even.
    EXPECT_EQ(RoundHalfEven(Vector3(2.5f, -3.5f, 0.6f)), Vector3(2.0f, -4.0f, 1.0f));
}

TEST(MathScalar, ClampWithMinAboveMaxReturnsMin) {
    // With the bounds the wrong way round, the lower one wins for each value tried, below, between
    // or above them. std::clamp leaves this case undefined, so it cannot simply stand in here.
    EXPECT_EQ(Clamp(5.0f, 10.0f, 1.0f), 10.0f);
    EXPECT_EQ(Clamp(0.0f, 10.0f, 1.0f), 10.0f);
    EXPECT_EQ(Clamp(20.0f, 10.0f, 1.0f), 10.0f);
    EXPECT_EQ(Clamp(5, 10, 1), 10);
    EXPECT_EQ(Clamp(20, 10, 1), 10);
    EXPECT_EQ(Clamp(5.0f, 1.0f, 10.0f), 5.0f);
    EXPECT_EQ(Clamp(-5.0f, 1.0f, 10.0f), 1.0f);
    EXPECT_EQ(Clamp(50, 1, 10), 10);
}

TEST(MathScalar, AngleWrapping) {
    struct Case { float current, target, delta; };
    // An exact half turn comes out as +180, whether the target is written as 180, 540 or -180. One
    // degree more flips the sign: 181 gives -179.
    const Case table[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {0, -190, 170},
                          {720, 10, 10},  {0, 181, -179}, {-45, 45, 90}, {90, 90, 0},
                          {0, 90, 90},    {0, -180, 180}, {720, 0, 0}};
    for (const Case& c : table) {
        const float d = DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.delta, 1e-4f) << c.current << " -> " << c.target;
        EXPECT_GE(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
    // The result is not wrapped back: 350 plus half of the 20 degree gap is 360, not 0.
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The step of 50 covers the remaining 20, so the target is returned as given, 10 and not 370.
    EXPECT_NEAR(MoveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
}

TEST(MathScalar, RepeatAndPingPong) {
    struct Case { float t, len, repeat, pingPong; };
    // Repeat leaves out its upper end, so 3 gives 0, while PingPong peaks there at 3. At 4
    // PingPong is already on its way back: 3 - 1 = 2. For -1 Repeat gives 2, not a negative
    // remainder.
    const Case table[] = {{7, 3, 1, 1}, {-1, 3, 2, 1}, {4, 3, 1, 2}, {3, 3, 0, 3}, {6, 3, 0, 0}, {0.5f, 3, 0.5f, 0.5f}};
    for (const Case& c : table) {
        EXPECT_NEAR(Repeat(c.t, c.len), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(PingPong(c.t, c.len), c.pingPong, 1e-5f) << c.t;
    }
}

TEST(MathScalar, SmoothDampConvergesWithoutOvershoot) {
    struct Case { float from, to, smoothTime, dt; };
    // Besides ordinary frames, the rows cover a falling value, a time step ten times the smooth
    // time, and a smooth time of 0.
    const Case table[] = {{0, 10, 0.3f, 1 / 60.0f}, {10, -4, 0.3f, 1 / 60.0f}, {0, 10, 0.1f, 1.0f},
                          {5, 6, 2.0f, 1 / 30.0f}, {0, 1, 0.0f, 1 / 60.0f}};
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " dt " << c.dt);
        float x = c.from, v = 0;
        // Multiplying by the direction lets one pair of checks serve rising and falling cases; for
        // 10 to -4 it is -1.
        const float dir = Sign(c.to - c.from);
        for (int i = 0; i < 2000; ++i) {
            // SmoothDamp reads and updates v, so the same variable has to be carried from step to
            // step.
            const float next = SmoothDamp(x, c.to, v, c.smoothTime, c.dt);
            ASSERT_GE((next - x) * dir, 0.0f) << "moved backwards at step " << i;
            ASSERT_LE((next - c.to) * dir, 0.0f) << "passed the target at step " << i;
            x = next;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
    // Starting with speed towards the target does not carry it past.
    float x = 0, v = 100;
    for (int i = 0; i < 100; ++i) {
        // At a speed of 100, one step of 1/60 would cover about 1.67, more than the whole distance
        // of 1, so the result has to be held at the target.
        x = SmoothDamp(x, 1, v, 0.5f, 1 / 60.0f);
        ASSERT_LE(x, 1.0f);
    }
    // Zero delta time changes nothing and leaves no NaN.
    v = 0;
    EXPECT_EQ(SmoothDamp(1, 1, v, 0.3f, 0), 1.0f);
    EXPECT_FALSE(std::isnan(v));
}

TEST(MathScalar, SmoothDampRespectsMaxSpeed) {
    float x = 0, v = 0;
    for (int i = 0; i < 60; ++i) x = SmoothDamp(x, 100, v, 0.2f, 1 / 60.0f, 2.0f);
    // The lower bound makes sure that the limit slows the movement without stalling it.
    EXPECT_GT(x, 1.0f);
    EXPECT_LE(x, 2.0f + 1e-4f); // one second at no more than 2 units a second
}

TEST(MathScalar, ApproximatelyAndLerps) {
    // The tolerance grows with the size of the numbers: at 1e6 a gap of 0.5 passes and 2 fails.
    // Near 0 a small fixed tolerance remains, which accepts 1e-7 but not 1e-5.
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Approximately(0.0f, 1e-7f));
    EXPECT_FALSE(Approximately(0.0f, 1e-5f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 2.0f));
    // Lerp clamps the factor 1.5 to 1, while LerpUnclamped goes on to 2 + 2 * 1.5 = 5.
    EXPECT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(InverseLerp(2, 4, 9), 1.0f);
    // Equal ends would mean a division by zero, so the result is defined as 0.
    EXPECT_EQ(InverseLerp(2, 2, 9), 0.0f);
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(MoveTowards(0.0f, -1.0f, 3.0f), -1.0f);
    EXPECT_NEAR(SmoothStep(0, 10, 0.25f), 1.5625f, 1e-5f);
}

// ---------------------------------------------------------------- vectors

TEST(MathVector, NormalizedOfTinyVectorIsZero) {
    // Vectors this short give exactly zero instead of a direction made mostly of rounding error.
    // The limit lies between the 1e-6 tested here and the 2e-5 below, which is still normalised.
    EXPECT_EQ(Normalized(Vector3(1e-6f, 0, 0)), Vector3(0.0f));
    EXPECT_EQ(Normalized(Vector3(0.0f)), Vector3(0.0f));
    EXPECT_TRUE(Near(Normalized(Vector3(2e-5f, 0, 0)), Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(Normalized(Vector3(3, 4, 0)), Vector3(0.6f, 0.8f, 0)));
    EXPECT_EQ(Normalized(Vector2(0, 5e-6f)), Vector2(0.0f));
    EXPECT_NEAR(Normalized(Vector2(0, 3)).y, 1.0f, 1e-6f);
}

TEST(MathVector, AnglesProjectionAndMoves) {
    EXPECT_NEAR(Angle(Right(), Forward()), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle(Vector3(2, 0, 0), Vector3(-1, 0, 0)), 180.0f, 1e-4f);
    // A zero vector has no direction, and the angle is defined as 0 rather than NaN.
    EXPECT_EQ(Angle(Vector3(0.0f), Forward()), 0.0f);
    EXPECT_NEAR(Angle(Right(), Rotate(AngleAxis(0.01f, Up()), Right())), 0.01f, 1e-4f);
    // The sign follows the turn about the given axis: forward to right about up is positive, and
    // swapping the two vectors flips it.
    EXPECT_NEAR(SignedAngle(Forward(), Right(), Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Right(), Forward(), Up()), -90.0f, 1e-4f);
    // The length of the second vector does not matter. The two projections also add up to the
    // input: (0, 4, 0) + (3, 0, 5) = (3, 4, 5).
    EXPECT_TRUE(Near(Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0)));
    EXPECT_TRUE(Near(ProjectOnPlane(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(3, 0, 5)));
    EXPECT_TRUE(Near(Project(Vector3(3, 4, 5), Vector3(0.0f)), Vector3(0.0f)));
    EXPECT_TRUE(Near(MoveTowards(Vector3(0.0f), Vector3(10, 0, 0), 4), Vector3(4, 0, 0)));
    EXPECT_TRUE(Near(MoveTowards(Vector3(0.0f), Vector3(1, 0, 0), 4), Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(Lerp(Vector3(0.0f), Vector3(2, 4, 6), 2.0f), Vector3(2, 4, 6)));
    EXPECT_TRUE(Near(Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18)));
}

// ---------------------------------------------------------------- matrices

TEST(MathMatrix, TrsScalesThenRotatesThenTranslates) {
    const Vector3 p(1, 2, 3), s(2, 3, 4);
    const Quaternion q = Euler(10, 70, -30);
    const Matrix4x4 m = TRS(p, q, s);
    const Vector3 v(0.5f, -1, 2);
    // The scale is applied per component first, giving (1, -3, 8). The three scale factors differ,
    // so rotating before scaling would give another point.
    EXPECT_TRUE(Near(MultiplyPoint3x4(m, v), p + Rotate(q, s * v), 1e-4f));
    EXPECT_TRUE(Near(MultiplyPoint(m, v), p + Rotate(q, s * v), 1e-4f));
    // A direction takes scale and rotation but not the translation p.
    EXPECT_TRUE(Near(MultiplyVector(m, v), Rotate(q, s * v), 1e-4f));
}

TEST(MathMatrix, MultiplyPointDividesByW) {
    Matrix4x4 m(1.0f);
    // The first index is the column and the second the row, so this sets the z factor of the w
    // row.
    m[2][3] = 1.0f; // w takes the point's z
    // Clears the constant part of w. The point (2, 4, 2) then has w = 2 and is divided down to (1,
    // 2, 1); with the 1 left in place, w would be 3.
    m[3][3] = 0.0f;
    EXPECT_TRUE(Near(MultiplyPoint(m, Vector3(2, 4, 2)), Vector3(1, 2, 1)));
    // The 3x4 form ignores the w row, so the same matrix leaves the point unchanged.
    EXPECT_TRUE(Near(MultiplyPoint3x4(m, Vector3(2, 4, 2)), Vector3(2, 4, 2)));
}

// ---------------------------------------------------------------- bounds

TEST(MathBounds, IntersectRaySlabs) {
    // The arguments are the centre and the full size, so the box reaches 1 to each side of the
    // centre.
    const Bounds box(Vector3(0, 0, 10), Vector3(2, 2, 2)); // z from 9 to 11
    struct Case { Vector3 origin, direction; bool hit; float distance; };
    // A ray hits if the stretches it spends between each pair of faces overlap. The one that
    // passes beside leaves the x range at 1 / 0.3, about 3.3, before it enters the z range at 9.
    // From inside, the distance is 0 and not the negative distance back to the entry face.
    const Case table[] = {
        {{0, 0, 0}, {0, 0, 1}, true, 9},         // straight in
        {{0, 0, 0}, {0, 0, 2}, true, 4.5f},      // distance in units of the direction
        {{0, 0, 10}, {1, 0, 0}, true, 0},        // from inside
        {{0, 0, 20}, {0, 0, -1}, true, 9},       // from the far side
        {{0, 0, 0}, {0, 0, -1}, false, 0},       // pointing away
        {{0, 2, 0}, {0, 0, 1}, false, 0},        // parallel, outside the y slab
        {{0, 0.5f, 0}, {0, 0, 1}, true, 9},      // parallel, inside the y slab
        {{-5, 0, 10}, {1, 0, 0}, true, 4},       // along x
        {{0, 0, 0}, {0.3f, 0, 1}, false, 0},     // passes beside it
        {{1, 1, 0}, {0, 0, 1}, true, 9},         // grazes the edge
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin.x << "," << c.origin.y << "," << c.origin.z);
        float d = -1;
        EXPECT_EQ(box.IntersectRay(Ray{c.origin, c.direction}, &d), c.hit);
        // The distance is compared for hits alone; what it holds after a miss is not part of the
        // contract checked here.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-5f);
        }
    }
    // The distance pointer may be left out when just the yes or no matters.
    EXPECT_TRUE(box.IntersectRay(Ray{{0, 0, 0}, {0, 0, 1}}));
}

TEST(MathBounds, ContainsEncapsulateIntersects) {
    Bounds b(Vector3(0.0f), Vector3(2, 2, 2));
    // A corner counts as inside, so the faces belong to the box.
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
    // Only the side facing the new point moves: max x goes from 1 to 3, and min stays at -1. The
    // centre therefore shifts to x = 1.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(Near(b.min(), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(b.max(), Vector3(3, 1, 1)));
    // This box spans y from -5.5 to -4.5, so its far side sets the new minimum.
    b.Encapsulate(Bounds(Vector3(0, -5, 0), Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(b.min(), Vector3(-1, -5.5f, -1)));
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(4, 0, 0), Vector3(2, 2, 2))));  // touching at x = 3
    // Centred at 4.5, this box starts at x = 3.5 and leaves a gap of 0.5.
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(4.5f, 0, 0), Vector3(2, 2, 2))));
}
