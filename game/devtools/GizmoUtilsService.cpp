/*
 * Replays the queued spheres and then the lines into the gizmo sink, each in its own colour, and
 * clears each queue so that an item is drawn in one pass only.
 */
#include "game/devtools/GizmoUtilsService.h"

#include "engine/scene/Reflect.h"

void GizmoUtilsService::Reflect(eng::TypeBuilder<GizmoUtilsService>& t) { t.Base<eng::Behaviour>(); }

void GizmoUtilsService::OnDrawGizmos() {
    for (const Sphere& s : _spheres) {
        Gizmos::color = s.color;
        Gizmos::DrawSphere(s.centre, s.radius);
    }
    _spheres.clear();
    for (const Line& l : _lines) {
        Gizmos::color = l.color;
        Gizmos::DrawLine(l.from, l.to);
    }
    _lines.clear();
}

ENG_REGISTER_TYPE(GizmoUtilsService);
