#pragma once
// Shapes drawn from lines into the gizmo sink, in its current colour:
// rectangles, arcs, circles, angles with an arrow head, arrows, cubes and
// locators. Directions are normalised first (shorter than 0.00001 is zero);
// angles are in degrees about the normal.
#include "engine/math/Math.h"

class GizmoUtils {
public:
    static void DrawRectangle(eng::Vector3 position, float width, float height, eng::Vector3 normal,
                              eng::Vector3 heightDirection);
    static void DrawRectangle(eng::Vector3 bottomLeft, eng::Vector3 width, eng::Vector3 height);
    static void DrawCircleArc(int numberOfSides, eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir,
                              float radius, float angle);
    // Fewer than 3 sides draws nothing (with a warning).
    static void DrawCircle(int numberOfSides, eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir,
                           float radius);
    static void DrawCircle(eng::Vector3 position, eng::Vector3 normal, float radius, int numberOfSides);
    static void DrawAngleLines(eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir, float radius, float angle);
    static void DrawCircleSegment(int numberOfSides, eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir,
                                  float radius, float angle);
    static void DrawAngle(eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir, float radius, float angle,
                          float arrowRadius, float arrowHeadLength);
    static void DrawCenteredAngle(eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir, float radius,
                                  float angle, float arrowRadius, float arrowHeadLength);
    static void DrawArrowFromTo(eng::Vector3 from, eng::Vector3 to, eng::Vector3 normal, float arrowHeadLength);
    static void DrawArrowFrom(eng::Vector3 startPoint, eng::Vector3 vector, eng::Vector3 normal, float arrowHeadLength);
    static void DrawArrowTo(eng::Vector3 endPoint, eng::Vector3 vector, eng::Vector3 normal, float arrowHeadLength);
    static void DrawCube(eng::Vector3 position, eng::Vector3 scale, eng::Quaternion rotation);
    static void DrawLocator(eng::Vector3 position, float size);

private:
    static void DrawArcAndHead(eng::Vector3 position, eng::Vector3 normal, eng::Vector3 radialDir, float radius,
                               float angle, float arrowRadius, float arrowHeadLength);
};
