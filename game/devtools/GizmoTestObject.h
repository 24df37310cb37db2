/*
 * Holds the switches and dimensions that OnDrawGizmos reads afresh on each draw, so a changed
 * value shows the next time it runs.
 */
#pragma once
// A showcase of the gizmo shapes, each drawn when its flag is set.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/devtools/Gizmos.h"

namespace eng { template <class T> class TypeBuilder; }

class GizmoTestObject : public eng::Behaviour, public IGizmoDrawer {
public:
    static void Reflect(eng::TypeBuilder<GizmoTestObject>& t);

    // All off at first, so a new object draws nothing until one is set.
    bool showRectangleCenter = false, showRectangleBottomLeft = false, showCircle = false, showCircleSegment = false,
         showArrow = false, showAngle = false, showCircleArc = false;
    eng::Color color{0, 1, 0, 1};
    int circleSegments = 16;
    float radius = 1, arcAngle = 90, width = 2, height = 2, arrowHeadLength = 0.5f;

    void OnDrawGizmos() override;
};
