/*
 * Implements box tests, scalar and vector helpers, and the rotation and matrix functions. No state
 * is kept between calls; SmoothDamp hands its running velocity back through the caller's
 * reference, to be passed in again on the next step. The angle helpers build on Repeat and
 * DeltaAngle. LookRotation, FromToRotation and the vector RotateTowards rely on Normalized turning
 * a too short vector into exact zero, and test for that before using a direction. Euler
 * conversion, AngleAxis and the quaternion Angle compute in double and narrow to float at the end.
 */
#include "engine/math/Math.h"

#include <climits>

namespace eng {

// ---------------------------------------------------------------- Bounds

bool Bounds::Contains(Vector3 p) const {
    // Faces count as inside on both ends, unlike Rect::Contains, which leaves out its max edges.
    const Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

// A default Bounds is a point at the origin, so growing one from there keeps the origin inside;
// start from the first point instead.
void Bounds::Encapsulate(Vector3 p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }

// The two opposite corners are enough, because the boxes share the same axes.
void Bounds::Encapsulate(const Bounds& b) {
    Encapsulate(b.center - b.extents);
    Encapsulate(b.center + b.extents);
}

// Boxes overlap when their ranges overlap on all three axes; boxes that only touch count too.
bool Bounds::Intersects(const Bounds& b) const {
    const Vector3 mn = min(), mx = max(), bmn = b.min(), bmx = b.max();
    return mn.x <= bmx.x && mx.x >= bmn.x && mn.y <= bmx.y && mx.y >= bmn.y && mn.z <= bmx.z && mx.z >= bmn.z;
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    // Slab test; the distance is in units of the ray direction's length, so
    // ray.GetPoint(distance) is the entry point.
    const Vector3 mn = min(), mx = max();
    // The ray's range inside the box starts unbounded and each axis narrows it. For a box spanning
    // -1..1, a ray from z = -5 with direction (0, 0, 2) gets 2..3 on z, so the distance is 2 and
    // the entry point is z = -1.
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            // Parallel to this slab: either always inside it or never.
            if (o < mn[axis] || o > mx[axis]) return false;
            continue;
        }
        float t1 = (mn[axis] - o) / d;
        float t2 = (mx[axis] - o) / d;
        // A negative direction component meets the max face first, so the pair is put in entry,
        // exit order.
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        // The ray leaves one slab before it enters another, so it misses the box.
        if (tNear > tFar) return false;
    }
    // The whole box lies behind the origin.
    if (tFar < 0.0f) return false;
    // A negative entry means the origin is inside. The output is written only on a hit.
    if (distance) *distance = std::max(tNear, 0.0f);
    return true;
}

namespace math {

namespace {

// Rotations are composed in double so Euler round trips stay tight.
struct DQuat {
    double w, x, y, z;
};

// Quaternion product: the result applies b first, then a. The order matters to Euler and Angle.
DQuat Mul(const DQuat& a, const DQuat& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Wraps into 0 up to but not including 360, so -30 gives 330.
float Wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    r += 0.0; // turns -0 into +0
    const float f = static_cast<float>(r);
    // A double just under 360 can round up to 360 in float, which must become 0 to stay in range.
    return f >= 360.0f ? 0.0f : f;
}

} // namespace

// ---------------------------------------------------------------- scalars

float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// Returning the target itself within maxDelta avoids overshoot and makes the end value exact. A
// negative maxDelta moves away from the target.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Follows the target like a critically damped spring, using a rational approximation of the
// exponential decay. Nothing is divided by deltaTime, so a zero step leaves current where it is.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    // Keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance still to cover is what caps the speed; the target is then moved to
    // match, and the real one is kept in originalTarget for the overshoot test.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never pass the target: stop on it instead.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Cubic with zero slope at both ends: t = 0.25 becomes 0.15625, so 0 to 10 gives 1.5625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Floor rather than truncation makes negative input wrap upward: Repeat(-1, 3) gives 2. The
    // clamp catches rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // One full cycle is there and back, hence twice the length: PingPong(5, 3) repeats to 5, then
    // folds to 3 - |5 - 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    // A half turn stays +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach, the target is returned as given, so the result can jump by whole turns: 10
    // rather than 370.
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Moves toward the unwrapped equivalent of the target, so the short way is taken: 350 toward
    // 10 by 5 heads for 370 and gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude; the fixed floor takes over near zero, where a
    // relative tolerance would shrink to nothing.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float RoundHalfEven(float v) {
    if (!std::isfinite(v)) return v;
    const float lower = std::floor(v);
    const float frac = v - lower; // exact for floats
    if (frac < 0.5f) return lower;
    if (frac > 0.5f) return lower + 1.0f;
    // An exact half goes to the even neighbour. For -2.5, lower is -3 and odd, so the result is
    // -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

Vector3 RoundHalfEven(Vector3 v) { return {RoundHalfEven(v.x), RoundHalfEven(v.y), RoundHalfEven(v.z)}; }

int RoundHalfEvenToInt(float v) {
    const float r = RoundHalfEven(v);
    if (std::isnan(r)) return 0;
    // 2147483648 is the first float past INT_MAX. Out-of-range values saturate here because
    // casting them to int is undefined; infinities end up here too.
    if (r >= 2147483648.0f) return INT_MAX;
    if (r < -2147483648.0f) return INT_MIN;
    return static_cast<int>(r);
}

// ---------------------------------------------------------------- vectors

float Magnitude(Vector3 v) { return std::sqrt(SqrMagnitude(v)); }
float SqrMagnitude(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// The cutoff avoids dividing by a tiny length. Callers compare the result with the zero vector to
// detect a missing direction.
Vector3 Normalized(Vector3 v) {
    const float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vector3(0.0f);
}

Vector2 Normalized(Vector2 v) {
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    return m > 1e-5f ? v / m : Vector2(0.0f);
}

float Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b) { return glm::cross(a, b); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 delta = target - current;
    const float dist = Magnitude(delta);
    // The zero test comes first to protect the division below, also when maxDelta is negative and
    // the move goes away from the target.
    if (dist == 0.0f || (maxDelta >= 0.0f && dist <= maxDelta)) return target;
    return current + delta / dist * maxDelta;
}

// Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (2, 0, 0)
// gives 6 / 4 = 1.5 times it, or (3, 0, 0). A near-zero normal gives zero, so ProjectOnPlane then
// returns v unchanged.
Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float sqr = SqrMagnitude(onNormal);
    if (sqr < Epsilon) return Vector3(0.0f);
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

float Angle(Vector3 from, Vector3 to) {
    if (static_cast<double>(SqrMagnitude(from)) * SqrMagnitude(to) < 1e-15) return 0.0f;
    // atan2 of |cross| and dot keeps small angles accurate, unlike acos.
    const glm::dvec3 a(from), b(to);
    return static_cast<float>(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg);
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Forward to right about up gives +90, as their cross product is up. With a zero dot, as for
    // opposite vectors, the sign is positive.
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vector3 Scale(Vector3 a, Vector3 b) { return a * b; }

// ---------------------------------------------------------------- rotations

Quaternion Euler(Vector3 degrees) {
    const double hx = degrees.x * kDeg2Rad * 0.5, hy = degrees.y * kDeg2Rad * 0.5, hz = degrees.z * kDeg2Rad * 0.5;
    const DQuat qx{std::cos(hx), std::sin(hx), 0, 0};
    const DQuat qy{std::cos(hy), 0, std::sin(hy), 0};
    const DQuat qz{std::cos(hz), 0, 0, std::sin(hz)};
    // The rightmost factor acts first, so this applies Z, then X, then Y. EulerAngles undoes
    // exactly this order and must change with it.
    const DQuat q = Mul(Mul(qy, qx), qz);
    return Quaternion(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                      static_cast<float>(q.z));
}

Vector3 EulerAngles(Quaternion rotation) {
    double w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
    const double n = std::sqrt(w * w + x * x + y * y + z * z);
    // A zero or non-finite quaternion has no usable direction, so it reads as no rotation.
    if (n == 0.0 || !std::isfinite(n)) return Vector3(0.0f);
    w /= n, x /= n, y /= n, z /= n;
    // Rotation matrix R = Ry * Rx * Rz, row-major.
    const double r00 = 1 - 2 * (y * y + z * z), r01 = 2 * (x * y - w * z);
    const double r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z), r12 = 2 * (y * z - w * x);
    const double r20 = 2 * (x * z - w * y), r21 = 2 * (y * z + w * x);
    // Row 1 is (cos x sin z, cos x cos z, -sin x).
    const double cosX = std::hypot(r10, r11);
    // cosX is not negative, so pitch comes out in -90..90 before wrapping. Near a vertical pitch,
    // yaw takes over the roll: pitch 90, yaw 30, roll 10 reads back as about 90, 20, 0.
    const double ax = std::atan2(-r12, cosX);
    // At +-90 pitch, yaw and roll turn about the same axis: put it all in yaw.
    const double az = cosX < 1e-6 ? 0.0 : std::atan2(r10, r11);
    // Yaw from R * Rz(-z) = Ry * Rx, whose first column is (cos y, 0, -sin y):
    // well conditioned at any pitch.
    const double cz = std::cos(az), sz = std::sin(az);
    const double ay = std::atan2(-(r20 * cz - r21 * sz), r00 * cz - r01 * sz);
    return {Wrap360(ax * kRad2Deg), Wrap360(ay * kRad2Deg), Wrap360(az * kRad2Deg)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const glm::dvec3 a(axis);
    const double len = glm::length(a);
    if (len < 1e-9) return Identity();
    const double half = degrees * kDeg2Rad * 0.5;
    // Dividing by the length here lets callers pass an axis of any length above the cutoff.
    const double s = std::sin(half) / len;
    return Quaternion(static_cast<float>(std::cos(half)), static_cast<float>(a.x * s), static_cast<float>(a.y * s),
                      static_cast<float>(a.z * s));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    if (z == Vector3(0.0f)) return Identity();
    Vector3 x = Normalized(Cross(up, z));
    // An up that is zero or parallel to forward gives no side axis, so world up is tried next.
    if (x == Vector3(0.0f)) x = Normalized(Cross(Up(), z));
    // Straight up or down: keep +x to the right, as a pure pitch would.
    if (x == Vector3(0.0f)) x = Right();
    const Vector3 y = Cross(z, x);
    // The columns are the images of +x, +y and +z. They must be orthonormal for the conversion to
    // a quaternion to hold.
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Normalized(from), b = Normalized(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return Identity();
    const double d = Dot(a, b);
    if (d >= 1.0 - 1e-7) return Identity();
    // For opposite directions w and the cross product both vanish, so the general formula has no
    // axis. Any axis across a will do; the second choice covers a lying along x.
    if (d <= -1.0 + 1e-7) {
        Vector3 axis = Normalized(Cross(Right(), a));
        if (axis == Vector3(0.0f)) axis = Normalized(Cross(Up(), a));
        return AngleAxis(180.0f, axis);
    }
    // (1 + cos, sin * axis) normalised is the rotation by the angle about the axis.
    const glm::dvec3 c = glm::cross(glm::dvec3(a), glm::dvec3(b));
    // For a right angle w = 1 and |c| = 1, so n is the square root of 2 and w / n is cos 45
    // degrees, the half-angle cosine.
    const double w = 1.0 + d;
    const double n = std::sqrt(w * w + glm::dot(c, c));
    return Quaternion(static_cast<float>(w / n), static_cast<float>(c.x / n), static_cast<float>(c.y / n),
                      static_cast<float>(c.z / n));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

Quaternion Inverse(Quaternion q) { return glm::inverse(q); }

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Also keeps the division below from dividing by zero.
    if (angle == 0.0f) return to;
    // With 90 degrees between them and a limit of 30, t is 1/3. There is no lower bound, so a
    // negative limit turns away from the target.
    const float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

Vector3 RotateTowards(Vector3 from, Vector3 to, float maxDegrees) {
    const Vector3 a = Normalized(from), b = Normalized(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return from;
    const float angle = Angle(a, b);
    // A negative limit counts as zero here, unlike in the quaternion overload.
    const float step = std::max(maxDegrees, 0.0f);
    if (angle <= step) return b * Magnitude(from);
    Vector3 axis = Normalized(Cross(a, b));
    if (axis == Vector3(0.0f)) {
        axis = Normalized(Cross(a, Up()));
        if (axis == Vector3(0.0f)) axis = Right();
    }
    return Rotate(AngleAxis(step, axis), from);
}

float Angle(Quaternion a, Quaternion b) {
    // The angle of the relative rotation a^-1 * b, from its half-angle sine and cosine.
    const DQuat da{a.w, -a.x, -a.y, -a.z}, db{b.w, b.x, b.y, b.z};
    const DQuat r = Mul(da, db);
    const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // q and -q are the same rotation, so the sign of w is dropped and the result stays in 0..180.
    const double c = std::fabs(r.w);
    if (s == 0.0 && c == 0.0) return 0.0f;
    return static_cast<float>(2.0 * std::atan2(s, c) * kRad2Deg);
}

Vector3 Rotate(Quaternion q, Vector3 v) { return q * v; }

// ---------------------------------------------------------------- matrices

Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 m = glm::mat4_cast(rotation);
    // Scaling the columns of the rotation gives R * S: a point is scaled first, then rotated, then
    // moved.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 p) {
    const Vector4 r = m * Vector4(p, 1.0f);
    // For a TRS matrix w is 1 and the divide changes nothing; a point with w = 0 gives a
    // non-finite result.
    return Vector3(r) / r.w;
}

Vector3 MultiplyPoint3x4(const Matrix4x4& m, Vector3 p) { return Vector3(m * Vector4(p, 1.0f)); }

// The upper 3x3 drops the translation but keeps the scale, so lengths may change.
Vector3 MultiplyVector(const Matrix4x4& m, Vector3 v) { return glm::mat3(m) * v; }

} // namespace math
} // namespace eng
