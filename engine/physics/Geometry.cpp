/*
 * Ray, closest-point, overlap and bounds computations for world-space boxes and spheres. The
 * public functions choose a routine by the shape's kind. They depend on what the Shape factories
 * establish: a unit rotation and non-negative sizes. Box work is mostly done by moving the query
 * into the box's own frame with the conjugate rotation and turning the result back, while mixed
 * overlaps reuse ClosestPoint.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <limits>

namespace eng::physics {

namespace {

constexpr float kParallel = 1e-12f;

// Slab test that also remembers which axis was entered last, since that face gives the normal.
// With half extents 1, a local ray from z = -5 along +z gets 4..6, so the distance is 4 and the
// normal is -z.
bool RaycastBox(const Shape& box, const Ray& ray, float maxDistance, ShapeHit& out) {
    // In the box's own frame the box is axis aligned; the rotation keeps lengths, so distances carry over.
    const Quaternion inv = glm::conjugate(box.rotation);
    const Vector3 o = inv * (ray.origin - box.center);
    const Vector3 d = inv * ray.direction;
    const Vector3 h = box.halfExtents;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < kParallel) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) return false;
            continue;
        }
        float t1 = (-h[axis] - o[axis]) / d[axis];
        float t2 = (h[axis] - o[axis]) / d[axis];
        // Entering through the face whose outward normal points against the ray.
        float sign = d[axis] > 0 ? -1.0f : 1.0f;
        if (t1 > t2) std::swap(t1, t2);
        // The strict comparison keeps the earlier axis on a tie, so a hit right on an edge takes x
        // before y before z.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (tFar < 0.0f) return false;
    // The origin is inside. nearAxis stays -1 only when every component counts as parallel, and it
    // must not be used as an index below.
    if (tNear < 0.0f || nearAxis < 0) {
        out.distance = 0.0f;
        out.normal = -ray.direction;
        return true;
    }
    if (tNear > maxDistance) return false;
    Vector3 local(0.0f);
    local[nearAxis] = nearSign;
    out.distance = tNear;
    out.normal = box.rotation * local;
    return true;
}

// Solves t^2 + 2bt + c = 0, which needs a unit direction. For radius 1 and a ray from z = -5 along
// +z, b = -5 and c = 24, so disc = 1 and t = 4.
bool RaycastSphere(const Shape& sphere, const Ray& ray, float maxDistance, ShapeHit& out) {
    const Vector3 m = ray.origin - sphere.center;
    const float b = glm::dot(m, ray.direction);
    const float c = glm::dot(m, m) - sphere.radius * sphere.radius;
    if (c < 0.0f) {
        out.distance = 0.0f;
        out.normal = -ray.direction;
        return true;
    }
    if (b > 0.0f) return false;  // outside and pointing away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    // The smaller root is the entry; the max absorbs rounding below zero for an origin at the
    // surface.
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return false;
    out.distance = t;
    const Vector3 n = ray.origin + ray.direction * t - sphere.center;
    const float len = glm::length(n);
    // The normal falls back to facing the ray when the hit point coincides with the centre, as
    // with a zero radius.
    out.normal = len > 0.0f ? n / len : -ray.direction;
    return true;
}

bool BoxBox(const Shape& a, const Shape& b) {
    // Separating axes: the 3 + 3 face axes and the 9 edge cross products.
    const auto A = a.Axes();
    const auto B = b.Axes();
    const Vector3 t = b.center - a.center;
    // Compares the centre distance along the axis with the two projected half sizes. The axis need
    // not be unit length, because both sides scale with it; the slack is scaled to match. Boxes of
    // half extent 1 placed 2 apart give 2 > 2, which is false, so touching counts as overlap.
    auto separated = [&](Vector3 axis) {
        const float len2 = glm::dot(axis, axis);
        if (len2 < 1e-10f) return false;  // parallel edges: covered by the face axes
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.halfExtents[i] * std::fabs(glm::dot(A[i], axis));
            rb += b.halfExtents[i] * std::fabs(glm::dot(B[i], axis));
        }
        return std::fabs(glm::dot(t, axis)) > ra + rb + 1e-6f * std::sqrt(len2);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(A[i]) || separated(B[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(A[i], B[j]))) return false;
    return true;
}

} // namespace

Shape Shape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.rotation = glm::normalize(rotation);
    // Negative half sizes would swap the faces and break the clamp in ClosestPoint and the inside
    // test in RaycastBox.
    s.halfExtents = glm::abs(halfExtents);
    return s;
}

Shape Shape::Sphere(Vector3 center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

std::array<Vector3, 3> Shape::Axes() const {
    return {rotation * Vector3(1, 0, 0), rotation * Vector3(0, 1, 0), rotation * Vector3(0, 0, 1)};
}

// The ray must already be unit length; Collider::Raycast normalises it and rejects a negative
// maxDistance.
bool RaycastShape(const Shape& shape, const Ray& unitRay, float maxDistance, ShapeHit& out) {
    return shape.kind == Shape::Kind::Box ? RaycastBox(shape, unitRay, maxDistance, out)
                                          : RaycastSphere(shape, unitRay, maxDistance, out);
}

Vector3 ClosestPoint(const Shape& shape, Vector3 p) {
    if (shape.kind == Shape::Kind::Sphere) {
        const Vector3 d = p - shape.center;
        const float len = glm::length(d);
        // Past the first test len exceeds a non-negative radius, so the division is never by zero.
        // A point 5 away from a sphere of radius 2 is pulled in by 0.4.
        return len <= shape.radius ? p : shape.center + d * (shape.radius / len);
    }
    const Quaternion inv = glm::conjugate(shape.rotation);
    Vector3 local = inv * (p - shape.center);
    // Clamping each local axis gives the nearest point; an inside point is left unchanged by it.
    local = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
    return shape.center + shape.rotation * local;
}

bool Overlap(const Shape& a, const Shape& b) {
    using K = Shape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        const float r = a.radius + b.radius;
        const Vector3 d = a.center - b.center;
        return glm::dot(d, d) <= r * r;
    }
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
    const Shape& sphere = a.kind == K::Sphere ? a : b;
    const Shape& box = a.kind == K::Sphere ? b : a;
    // A sphere touches the box when the box's nearest point is within its radius; a centre inside
    // the box gives about zero.
    const Vector3 d = ClosestPoint(box, sphere.center) - sphere.center;
    return glm::dot(d, d) <= sphere.radius * sphere.radius;
}

Bounds ShapeBounds(const Shape& shape) {
    Bounds b;
    b.center = shape.center;
    if (shape.kind == Shape::Kind::Sphere) {
        b.extents = Vector3(shape.radius);
        return b;
    }
    const auto axes = shape.Axes();
    // Each world axis adds up the reach of all three box axes. Half extents of 1 turned 45 degrees
    // about y give about 1.414 on x and z and 1 on y.
    b.extents = glm::abs(axes[0]) * shape.halfExtents.x + glm::abs(axes[1]) * shape.halfExtents.y +
                glm::abs(axes[2]) * shape.halfExtents.z;
    return b;
}

} // namespace eng::physics
