#pragma once
// Markers that level designers see in the scene editor and the game never
// shows: each draws into the gizmo sink in the gizmo pass only.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/devtools/Gizmos.h"

namespace eng { template <class T> class TypeBuilder; }

// In red, the named icon 0.75 above the object.
class DebugNote : public eng::Behaviour, public IGizmoDrawer {
public:
    static void Reflect(eng::TypeBuilder<DebugNote>& t);
    std::string debugNote;
    std::string icon;
    void OnDrawGizmos() override;
};

// A wire cube and a filled cube of edge 1 at the object.
class DrawNodeTriggerGizmo : public eng::Behaviour, public IGizmoDrawer {
public:
    static void Reflect(eng::TypeBuilder<DrawNodeTriggerGizmo>& t);
    eng::Color gizmoOutline{0, 1, 0, 1};
    eng::Color gizmoFill{0, 1, 0, 0.3f};
    void OnDrawGizmos() override;
};

// When display is set, the node cubes with edge 3.
class DrawRotatorNodeTriggerGizmo : public eng::Behaviour, public IGizmoDrawer {
public:
    static void Reflect(eng::TypeBuilder<DrawRotatorNodeTriggerGizmo>& t);
    bool display = false;
    eng::Color gizmoOutline{1, 0, 1, 1};
    eng::Color gizmoFill{1, 0, 1, 0.3f};
    void OnDrawGizmos() override;
};

// The trigger's volume: twice its collider's extents (edge 1 without a
// collider), and a line to a proximity trigger's target brush.
class DrawTriggerGizmo : public eng::Behaviour, public IGizmoDrawer {
public:
    static void Reflect(eng::TypeBuilder<DrawTriggerGizmo>& t);
    eng::Color gizmoOutline{1, 0.92156863f, 0.015686275f, 1};
    eng::Color gizmoFill{1, 1, 0, 0.3f};
    eng::Vector3 _size{1, 1, 1};
    void OnDrawGizmos() override;

private:
    bool _colliderLooked = false;
};

// A red sphere of radius 0.5 at the object.
class DrawPivotGizmo : public eng::Behaviour, public IGizmoDrawer {
public:
    static void Reflect(eng::TypeBuilder<DrawPivotGizmo>& t);
    void OnDrawGizmos() override;
};

// A red ray of length 1 along the object's up direction.
class DrawUpGizmo : public eng::Behaviour, public IGizmoDrawer {
public:
    static void Reflect(eng::TypeBuilder<DrawUpGizmo>& t);
    void OnDrawGizmos() override;
};

// The named icon, else a cube of edge 0.3, in its colour.
class MarkerGizmo : public eng::Behaviour, public IGizmoDrawer {
public:
    static void Reflect(eng::TypeBuilder<MarkerGizmo>& t);
    eng::Color color{0, 1, 1, 1};
    std::string iconTexture;
    void OnDrawGizmos() override;
};

// The named icon, else a cube of edge _radius, in its colour.
class PositionMarker : public eng::Behaviour, public IGizmoDrawer {
public:
    static void Reflect(eng::TypeBuilder<PositionMarker>& t);
    float _radius = 0;
    eng::Color _colour{1, 1, 1, 1};
    std::string _icon;
    void OnDrawGizmos() override;
};

// Placed on navigation objects; they draw nothing.
class DrawNavGizmos : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DrawNavGizmos>& t);
};
class DrawNavBoundaryGizmos : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DrawNavBoundaryGizmos>& t);
};
