/*
 * Builds debug shapes out of line segments and cubes and hands them to Gizmos, which records them
 * with the colour and matrix current at the call. Turned is the shared core of arcs and angles: it
 * gives a direction that callers scale by a radius and add to a centre. Both circle overloads end
 * in DrawCircleArc, the segment and angle shapes combine an arc with two radius lines, and the
 * arrow variants end in DrawArrowFromTo. Nothing is kept between calls; DrawCube and DrawLocator
 * change the sink's matrix or colour for a moment and put it back.
 */
#include "game/devtools/GizmoUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/devtools/Gizmos.h"

namespace {
// Gives the arcs that carry an arrow head a step of 360 / 32 = 11 whole degrees.
constexpr int kAngleArcSides = 32;

// The radial direction turned by the angle about the normal.
eng::Vector3 Turned(eng::Vector3 normal, eng::Vector3 radialDir, float angle) {
    return eng::math::Rotate(eng::math::AngleAxis(angle, eng::math::Normalized(normal)), eng::math::Normalized(radialDir));
}
} // namespace

void GizmoUtils::DrawRectangle(eng::Vector3 position, float width, float height, eng::Vector3 normal,
                               eng::Vector3 heightDirection) {
    const eng::Vector3 h = eng::math::Normalized(heightDirection);
    // The width axis has length 1 only when the normal and the height direction are at right
    // angles; otherwise the cross product is shorter and the rectangle comes out narrower than
    // width.
    const eng::Vector3 w = eng::math::Cross(eng::math::Normalized(normal), h);
    const eng::Vector3 hw = w * (width * 0.5f), hh = h * (height * 0.5f);
    // The corners go round the perimeter, so each joins its successor and the modulo leads the
    // last back to the first.
    const eng::Vector3 corners[4] = {position - hw - hh, position + hw - hh, position + hw + hh, position - hw + hh};
    for (int i = 0; i < 4; ++i) Gizmos::DrawLine(corners[i], corners[(i + 1) % 4]);
}

void GizmoUtils::DrawRectangle(eng::Vector3 bottomLeft, eng::Vector3 width, eng::Vector3 height) {
    // Here the vectors are whole edges, not directions: their lengths are the side lengths and
    // nothing is normalised, so edges that are not at right angles give a parallelogram.
    const eng::Vector3 corners[4] = {bottomLeft, bottomLeft + width, bottomLeft + width + height, bottomLeft + height};
    for (int i = 0; i < 4; ++i) Gizmos::DrawLine(corners[i], corners[(i + 1) % 4]);
}

void GizmoUtils::DrawCircleArc(int numberOfSides, eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir,
                               float radius, float angle) {
    // Whole degrees a side; more sides than degrees still step one degree.
    const int step = std::max(1, numberOfSides > 0 ? 360 / numberOfSides : 360);
    // The cast drops the fraction. With 32 sides and 90 degrees the step is 11 and steps is 8, so
    // the loop ends at 88 degrees.
    const int steps = int(angle / float(step));
    const auto point = [&](float degrees) { return position + Turned(normal, radialDir, degrees) * radius; };
    eng::Vector3 previous = point(0);
    for (int i = 1; i <= steps; ++i) {
        const eng::Vector3 next = point(float(i * step));
        Gizmos::DrawLine(previous, next);
        previous = next;
    }
    // Covers what whole steps leave over, so the arc ends at the exact angle: a full circle of 32
    // sides reaches 352 degrees in the loop and closes with this 8 degree line.
    Gizmos::DrawLine(previous, point(angle));
}

void GizmoUtils::DrawCircle(int numberOfSides, eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir,
                            float radius) {
    // The minimum applies to circles only; DrawCircleArc takes a count of zero or less as one 360
    // degree step.
    if (numberOfSides < 3) {
        eng::Log::Warning("A gizmo circle needs at least 3 sides; " + std::to_string(numberOfSides) + " draws nothing");
        return;
    }
    DrawCircleArc(numberOfSides, position, normal, radialDir, radius, 360.0f);
}

void GizmoUtils::DrawCircle(eng::Vector3 position, eng::Vector3 normal, float radius, int numberOfSides) {
    // Any direction perpendicular to the normal can start the circle. A normal parallel to Left
    // gives a cross product near zero, so Up stands in; the limit is on the squared length, so
    // 1e-10 means a length of 0.00001.
    eng::Vector3 radial = eng::math::Cross(normal, eng::math::Left());
    if (eng::math::SqrMagnitude(radial) < 1e-10f) radial = eng::math::Cross(normal, eng::math::Up());
    DrawCircle(numberOfSides, position, normal, radial, radius);
}

void GizmoUtils::DrawAngleLines(eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir, float radius,
                                float angle) {
    Gizmos::DrawLine(position + eng::math::Normalized(radialDir) * radius, position);
    Gizmos::DrawLine(position + Turned(normal, radialDir, angle) * radius, position);
}

void GizmoUtils::DrawCircleSegment(int numberOfSides, eng::Vector3 position, eng::Vector3 normal,
                                   eng::Vector3 radialDir, float radius, float angle) {
    DrawCircleArc(numberOfSides, position, normal, radialDir, radius, angle);
    DrawAngleLines(position, normal, radialDir, radius, angle);
}

void GizmoUtils::DrawArcAndHead(eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir, float radius,
                                float angle, float arrowRadius, float arrowHeadLength) {
    // arrowRadius is a fraction of radius: 0.5 with radius 2 puts the arc at distance 1. The
    // head's length below scales with the full radius instead.
    const float arcRadius = radius * arrowRadius;
    DrawCircleArc(kAngleArcSides, position, normal, radialDir, arcRadius, angle);
    const eng::Vector3 end = position + Turned(normal, radialDir, angle) * arcRadius;
    eng::Vector3 t = eng::math::Normalized(end - position);
    // Flipping the outward direction also flips the cross product below, so the tangent follows
    // the way the arc turns.
    if (angle < 0) t = -t;
    const eng::Vector3 n = eng::math::Normalized(normal);
    const eng::Vector3 head = eng::math::Rotate(eng::math::AngleAxis(45.0f, n), eng::math::Cross(n, t));
    Gizmos::DrawLine(end, end + head * (radius * arrowHeadLength));
}

void GizmoUtils::DrawAngle(eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir, float radius, float angle,
                           float arrowRadius, float arrowHeadLength) {
    DrawAngleLines(position, normal, radialDir, radius, angle);
    DrawArcAndHead(position, normal, radialDir, radius, angle, arrowRadius, arrowHeadLength);
}

void GizmoUtils::DrawCenteredAngle(eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir, float radius,
                                   float angle, float arrowRadius, float arrowHeadLength) {
    DrawAngleLines(position, normal, Turned(normal, radialDir, -angle * 0.5f), radius, angle);
    DrawArcAndHead(position, normal, radialDir, radius, angle, arrowRadius, arrowHeadLength);
}

void GizmoUtils::DrawArrowFromTo(eng::Vector3 from, eng::Vector3 to, eng::Vector3 normal, float arrowHeadLength) {
    Gizmos::DrawLine(from, to);
    const eng::Vector3 d = eng::math::Normalized(to - from);
    // s lies across the shaft, so s - d and -s - d point back at 45 degrees on either side of it.
    // The sums are not normalised: with a normal perpendicular to the shaft each barb is about
    // 1.41 times arrowHeadLength.
    const eng::Vector3 s = eng::math::Cross(eng::math::Normalized(normal), d);
    Gizmos::DrawRay(to, (s - d) * arrowHeadLength);
    Gizmos::DrawRay(to, (-s - d) * arrowHeadLength);
}

void GizmoUtils::DrawArrowFrom(eng::Vector3 startPoint, eng::Vector3 vector, eng::Vector3 normal, float arrowHeadLength) {
    DrawArrowFromTo(startPoint, startPoint + vector, normal, arrowHeadLength);
}

void GizmoUtils::DrawArrowTo(eng::Vector3 endPoint, eng::Vector3 vector, eng::Vector3 normal, float arrowHeadLength) {
    DrawArrowFromTo(endPoint - vector, endPoint, normal, arrowHeadLength);
}

void GizmoUtils::DrawCube(eng::Vector3 position, eng::Vector3 scale, eng::Quaternion rotation) {
    const eng::Matrix4x4 previous = Gizmos::matrix;
    // Multiplying onto the current matrix keeps the caller's transform in force around the cube's
    // own. The sink copies the matrix into the cube's record, so restoring it afterwards leaves
    // the drawn cube as it was.
    Gizmos::matrix = previous * eng::math::TRS(position, rotation, scale);
    Gizmos::DrawCube(eng::Vector3(0.0f), eng::Vector3(1.0f));
    Gizmos::matrix = previous;
}

void GizmoUtils::DrawLocator(eng::Vector3 position, float size) {
    const eng::Color previous = Gizmos::color;
    Gizmos::color = eng::Color(0, 1, 0, 1);
    Gizmos::DrawLine(position - eng::math::Up() * (size * 0.5f), position + eng::math::Up() * (size * 0.5f));
    Gizmos::DrawLine(position - eng::math::Right() * (size * 0.5f), position + eng::math::Right() * (size * 0.5f));
    // The centre cube takes the caller's colour at half opacity, while the cross is green whatever
    // that colour is.
    Gizmos::color = eng::Color(previous.r, previous.g, previous.b, 0.5f);
    Gizmos::DrawCube(position, eng::Vector3(size / 4));
    Gizmos::color = previous;
}
