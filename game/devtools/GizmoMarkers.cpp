/*
 * Draws the designers' markers: each OnDrawGizmos places its shape at or just above the object's
 * position through the static Gizmos calls. Gizmos::color is shared and applies to what is drawn
 * after it, so each drawer sets it first. Two helpers serve the repeated shapes: an outlined and
 * filled cube, and an icon with a cube as its substitute.
 */
#include "game/devtools/GizmoMarkers.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/nav/NavBrushComponent.h"
#include "game/triggers/ProximityTrigger.h"

namespace {
constexpr eng::Color kRed{1, 0, 0, 1};

// The colour changes between the two cubes, so a fill alpha of 0.3 does not thin the outline. edge
// is the full side: 3 reaches 1.5 from the centre each way.
void NodeCubes(eng::Vector3 at, float edge, eng::Color outline, eng::Color fill) {
    Gizmos::color = outline;
    Gizmos::DrawWireCube(at, eng::Vector3(edge));
    Gizmos::color = fill;
    Gizmos::DrawCube(at, eng::Vector3(edge));
}

// edge matters only when the icon name is empty.
void IconOrCube(eng::Vector3 at, const std::string& icon, float edge, eng::Color color) {
    Gizmos::color = color;
    if (!icon.empty()) Gizmos::DrawIcon(at, icon);
    else Gizmos::DrawCube(at, eng::Vector3(edge));
}
} // namespace

void DebugNote::Reflect(eng::TypeBuilder<DebugNote>& t) {
    t.Base<eng::Behaviour>().Field("debugNote", &DebugNote::debugNote).Field("icon", &DebugNote::icon);
}
void DebugNote::OnDrawGizmos() {
    Gizmos::color = kRed;
    // The offset does not use the object's rotation, so the icon keeps its place above a tilted
    // object.
    Gizmos::DrawIcon(transform()->position() + eng::math::Up() * 0.75f, icon);
}

void DrawNodeTriggerGizmo::Reflect(eng::TypeBuilder<DrawNodeTriggerGizmo>& t) {
    t.Base<eng::Behaviour>()
        .Field("gizmoOutline", &DrawNodeTriggerGizmo::gizmoOutline)
        .Field("gizmoFill", &DrawNodeTriggerGizmo::gizmoFill);
}
void DrawNodeTriggerGizmo::OnDrawGizmos() { NodeCubes(transform()->position(), 1, gizmoOutline, gizmoFill); }

void DrawRotatorNodeTriggerGizmo::Reflect(eng::TypeBuilder<DrawRotatorNodeTriggerGizmo>& t) {
    t.Base<eng::Behaviour>()
        .Field("display", &DrawRotatorNodeTriggerGizmo::display)
        .Field("gizmoOutline", &DrawRotatorNodeTriggerGizmo::gizmoOutline)
        .Field("gizmoFill", &DrawRotatorNodeTriggerGizmo::gizmoFill);
}
void DrawRotatorNodeTriggerGizmo::OnDrawGizmos() {
    if (display) NodeCubes(transform()->position(), 3, gizmoOutline, gizmoFill);
}

void DrawTriggerGizmo::Reflect(eng::TypeBuilder<DrawTriggerGizmo>& t) {
    t.Base<eng::Behaviour>()
        .Field("gizmoOutline", &DrawTriggerGizmo::gizmoOutline)
        .Field("gizmoFill", &DrawTriggerGizmo::gizmoFill)
        .Field("_size", &DrawTriggerGizmo::_size);
}
void DrawTriggerGizmo::OnDrawGizmos() {
    if (!_colliderLooked) {
        // Marked before the lookup, so an object without a collider is not searched again. Later
        // changes to the collider do not show, and a collider found here replaces the _size set as
        // a field.
        _colliderLooked = true;
        // Extents are half sizes, so (2, 1, 0.5) becomes a box of 4 by 2 by 1.
        if (auto* collider = gameObject()->GetComponent<eng::Collider>()) _size = collider->bounds().extents * 2.0f;
    }
    const eng::Vector3 at = transform()->position();
    Gizmos::color = gizmoOutline;
    Gizmos::DrawWireCube(at, _size);
    // Drawn before the switch to the fill colour, so the line shares the outline's. Unlike the
    // size, the trigger is looked up on each draw, so a new target brush shows at once.
    if (auto* trigger = gameObject()->GetComponent<ProximityTrigger>(); trigger && trigger->targetBrush)
        Gizmos::DrawLine(at, trigger->targetBrush->transform()->position());
    Gizmos::color = gizmoFill;
    Gizmos::DrawCube(at, _size);
}

void DrawPivotGizmo::Reflect(eng::TypeBuilder<DrawPivotGizmo>& t) { t.Base<eng::Behaviour>(); }
void DrawPivotGizmo::OnDrawGizmos() {
    Gizmos::color = kRed;
    // 1 across, the same width as a node trigger's cube.
    Gizmos::DrawSphere(transform()->position(), 0.5f);
}

void DrawUpGizmo::Reflect(eng::TypeBuilder<DrawUpGizmo>& t) { t.Base<eng::Behaviour>(); }
void DrawUpGizmo::OnDrawGizmos() {
    Gizmos::color = kRed;
    // The object's own up, so the ray tilts with it.
    Gizmos::DrawRay(transform()->position(), transform()->up());
}

void MarkerGizmo::Reflect(eng::TypeBuilder<MarkerGizmo>& t) {
    t.Base<eng::Behaviour>().Field("color", &MarkerGizmo::color).Field("iconTexture", &MarkerGizmo::iconTexture);
}
void MarkerGizmo::OnDrawGizmos() { IconOrCube(transform()->position(), iconTexture, 0.3f, color); }

void PositionMarker::Reflect(eng::TypeBuilder<PositionMarker>& t) {
    t.Base<eng::Behaviour>()
        .Field("_radius", &PositionMarker::_radius)
        .Field("_colour", &PositionMarker::_colour)
        .Field("_icon", &PositionMarker::_icon);
}
// _radius is passed as the cube's full edge, so 2 reaches 1 from the centre each way.
void PositionMarker::OnDrawGizmos() { IconOrCube(transform()->position(), _icon, _radius, _colour); }

void DrawNavGizmos::Reflect(eng::TypeBuilder<DrawNavGizmos>& t) { t.Base<eng::Behaviour>(); }
void DrawNavBoundaryGizmos::Reflect(eng::TypeBuilder<DrawNavBoundaryGizmos>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(DebugNote);
ENG_REGISTER_TYPE(DrawNodeTriggerGizmo);
ENG_REGISTER_TYPE(DrawRotatorNodeTriggerGizmo);
ENG_REGISTER_TYPE(DrawTriggerGizmo);
ENG_REGISTER_TYPE(DrawPivotGizmo);
ENG_REGISTER_TYPE(DrawUpGizmo);
ENG_REGISTER_TYPE(MarkerGizmo);
ENG_REGISTER_TYPE(PositionMarker);
ENG_REGISTER_TYPE(DrawNavGizmos);
ENG_REGISTER_TYPE(DrawNavBoundaryGizmos);
