#pragma once
// The editor's gizmo pass, as this runtime has it: marker components draw
// into this sink (lines, cubes, spheres, icons, in the current colour and
// under the current matrix) when RunPass asks them; nothing of it shows in
// the game. Authoring tools and tests read what was drawn.
#include <string>
#include <vector>

#include "engine/math/Math.h"

class Gizmos {
public:
    struct Line {
        eng::Vector3 from, to;
        eng::Color color;
    };
    struct Cube {
        eng::Vector3 center, size;
        eng::Color color;
        bool wire = false;
        eng::Matrix4x4 matrix;
    };
    struct Sphere {
        eng::Vector3 center;
        float radius = 0;
        eng::Color color;
    };
    struct Icon {
        eng::Vector3 position;
        std::string name;
        eng::Color color;
    };

    static eng::Color color;
    static eng::Matrix4x4 matrix;

    static void DrawLine(eng::Vector3 from, eng::Vector3 to);
    static void DrawRay(eng::Vector3 from, eng::Vector3 direction) { DrawLine(from, from + direction); }
    static void DrawWireCube(eng::Vector3 center, eng::Vector3 size);
    static void DrawCube(eng::Vector3 center, eng::Vector3 size);
    static void DrawSphere(eng::Vector3 center, float radius);
    static void DrawIcon(eng::Vector3 position, const std::string& name);

    static const std::vector<Line>& lines();
    static const std::vector<Cube>& cubes();
    static const std::vector<Sphere>& spheres();
    static const std::vector<Icon>& icons();
    // Empties what was drawn; the colour and matrix return to white and identity.
    static void Clear();

    // Every component of the scene that draws gizmos draws once, in scene order.
    static void RunPass();
};

// A component that draws in the gizmo pass.
class IGizmoDrawer {
public:
    virtual ~IGizmoDrawer() = default;
    virtual void OnDrawGizmos() = 0;
};
