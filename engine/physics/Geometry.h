#pragma once
// The world-space shapes colliders reduce to, and the tests between them
// that the queries and the trigger step use.
#include <array>

#include "engine/math/Math.h"

namespace eng::physics {

struct Shape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vector3 center{0.0f};
    Quaternion rotation{1, 0, 0, 0};  // boxes
    Vector3 halfExtents{0.0f};        // boxes, never negative
    float radius = 0.0f;              // spheres

    static Shape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    static Shape Sphere(Vector3 center, float radius);
    // A box's three unit axes in world space.
    std::array<Vector3, 3> Axes() const;
};

struct ShapeHit {
    float distance = 0.0f;
    Vector3 normal{0.0f};
};

// A ray (unit direction) against a shape. A ray that starts inside hits at
// distance 0 with the normal opposite the ray.
bool RaycastShape(const Shape& shape, const Ray& unitRay, float maxDistance, ShapeHit& out);
// Touching counts as overlapping.
bool Overlap(const Shape& a, const Shape& b);
// The world axis-aligned box around the shape.
Bounds ShapeBounds(const Shape& shape);
// The point of the shape (surface or inside) nearest to p.
Vector3 ClosestPoint(const Shape& shape, Vector3 p);

} // namespace eng::physics
