/*
 * Draws the GizmoUtils shapes from one object's position and axes, sized by its fields. The flags
 * are independent: with several set, the shapes are drawn over one another around the same
 * position.
 */
#include "game/devtools/GizmoTestObject.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/devtools/GizmoUtils.h"

void GizmoTestObject::Reflect(eng::TypeBuilder<GizmoTestObject>& t) {
    t.Base<eng::Behaviour>()
        .Field("showRectangleCenter", &GizmoTestObject::showRectangleCenter)
        .Field("showRectangleBottomLeft", &GizmoTestObject::showRectangleBottomLeft)
        .Field("showCircle", &GizmoTestObject::showCircle)
        .Field("showCircleSegment", &GizmoTestObject::showCircleSegment)
        .Field("showArrow", &GizmoTestObject::showArrow)
        .Field("showAngle", &GizmoTestObject::showAngle)
        .Field("showCircleArc", &GizmoTestObject::showCircleArc)
        .Field("color", &GizmoTestObject::color)
        .Field("circleSegments", &GizmoTestObject::circleSegments)
        .Field("radius", &GizmoTestObject::radius)
        .Field("arcAngle", &GizmoTestObject::arcAngle)
        .Field("width", &GizmoTestObject::width)
        .Field("height", &GizmoTestObject::height)
        .Field("arrowHeadLength", &GizmoTestObject::arrowHeadLength);
}

void GizmoTestObject::OnDrawGizmos() {
    // Set ahead of the shapes, since the colour is shared state and may be left over from another
    // gizmo.
    Gizmos::color = color;
    const eng::Vector3 p = transform()->position();
    const eng::Vector3 forward = transform()->forward(), up = transform()->up(), right = transform()->right();
    // This overload takes sizes and two directions; the next takes edge vectors, by default 2
    // along right and 2 along up.
    if (showRectangleCenter) GizmoUtils::DrawRectangle(p, width, height, forward, up);
    if (showRectangleBottomLeft) GizmoUtils::DrawRectangle(p, right * width, up * height);
    if (showCircle) GizmoUtils::DrawCircle(p, forward, radius, circleSegments);
    // Segment and arc take the same arguments, with the segment count first, where DrawCircle
    // takes it last.
    if (showCircleSegment) GizmoUtils::DrawCircleSegment(circleSegments, p, forward, up, radius, arcAngle);
    if (showCircleArc) GizmoUtils::DrawCircleArc(circleSegments, p, forward, up, radius, arcAngle);
    if (showAngle) GizmoUtils::DrawAngle(p, forward, up, radius, arcAngle, 0.3f, 0.1f);
    // height doubles as the arrow's length: by default the tip is 2 from the object along its own
    // up.
    if (showArrow) GizmoUtils::DrawArrowFromTo(p, p + up * height, forward, arrowHeadLength);
}

ENG_REGISTER_TYPE(GizmoTestObject);
