/*
 * Writes the world positions of two transforms into the first two positions of a line renderer at
 * each late update, skipping the work while a reference is unset.
 */
#include "game/fx/LineSegment.h"

#include "engine/scene/Reflect.h"

void LineSegment::Reflect(eng::TypeBuilder<LineSegment>& t) {
    t.Base<eng::Behaviour>()
        .Field("lineRenderer", &LineSegment::lineRenderer)
        .Field("point1", &LineSegment::point1)
        .Field("point2", &LineSegment::point2);
}

void LineSegment::LateUpdate() {
    if (!lineRenderer || !point1 || !point2) return;
    // Both indexes must exist before they are written.
    if (lineRenderer->positions.size() < 2) lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, point1->position());
    lineRenderer->SetPosition(1, point2->position());
}

ENG_REGISTER_TYPE(LineSegment);
