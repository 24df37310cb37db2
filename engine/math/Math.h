#pragma once
// Vectors, quaternions and matrices on GLM, with the runtime's conventions:
// left-handed, +x right, +y up, +z forward; angles in degrees; Euler angles
// apply Z, then X, then Y (q = qY * qX * qZ).
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
// glm/gtx/quaternion.hpp prints a note on every include without this.
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat; // glm::quat(w, x, y, z)
using Matrix4x4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    Vector4 ToVector() const { return {r, g, b, a}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box by centre and half size.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};
    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) { center = (mn + mx) * 0.5f; extents = (mx - mn) * 0.5f; }
    bool Contains(Vector3 p) const;
    void Encapsulate(Vector3 p);
    void Encapsulate(const Bounds& b);
    bool Intersects(const Bounds& b) const;
    // Distance along the ray to the box (0 when the origin is inside), or false.
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
};

namespace math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Back() { return {0, 0, -1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Down() { return {0, -1, 0}; }
inline Vector3 Right() { return {1, 0, 0}; }
inline Vector3 Left() { return {-1, 0, 0}; }
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// Clamp with min above max returns min.
inline float Clamp(float v, float mn, float mx) { return v < mn ? mn : (v > mx ? (mx < mn ? mn : mx) : v); }
inline int Clamp(int v, int mn, int mx) { return v < mn ? mn : (v > mx ? (mx < mn ? mn : mx) : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());
float SmoothStep(float from, float to, float t);
// Shortest signed difference between two angles, in -180..180.
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
bool Approximately(float a, float b);
// Sign(0) is +1.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4.
float RoundHalfEven(float v);
int RoundHalfEvenToInt(float v);

float Magnitude(Vector3 v);
float SqrMagnitude(Vector3 v);
// Zero for vectors shorter than 1e-5.
Vector3 Normalized(Vector3 v);
Vector2 Normalized(Vector2 v);
float Distance(Vector3 a, Vector3 b);
float Dot(Vector3 a, Vector3 b);
Vector3 Cross(Vector3 a, Vector3 b);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
Vector3 Project(Vector3 v, Vector3 onNormal);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
// Unsigned angle in degrees between two vectors.
float Angle(Vector3 from, Vector3 to);
// Signed angle in degrees about the axis.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
Vector3 Scale(Vector3 a, Vector3 b);
// RoundHalfEven of each component.
Vector3 RoundHalfEven(Vector3 v);

// Euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Euler angles in degrees of a rotation, each in 0..360.
Vector3 EulerAngles(Quaternion q);
Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation whose forward (+z) is along forward and whose up is as near up as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = Up());
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion Inverse(Quaternion q);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
// `from` turned toward the direction of `to` by at most maxDegrees, keeping
// its own length; unchanged when either is shorter than 1e-5 (no direction).
// Opposite directions turn about an axis across them (about +x when they
// lie along y).
Vector3 RotateTowards(Vector3 from, Vector3 to, float maxDegrees);
// Angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);
Vector3 Rotate(Quaternion q, Vector3 v);

Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 p);       // with the perspective divide
Vector3 MultiplyPoint3x4(const Matrix4x4& m, Vector3 p);    // affine
Vector3 MultiplyVector(const Matrix4x4& m, Vector3 v);

} // namespace math
} // namespace eng
