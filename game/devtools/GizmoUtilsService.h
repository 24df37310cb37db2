#pragma once
// Spheres and lines queued for the next gizmo pass, which draws them in
// their colours and empties the queues. Only the scene editor queues them:
// in the game DrawSphere and DrawLine record nothing.
#include <vector>

#include "engine/math/Math.h"
#include "game/core/Service.h"
#include "game/devtools/Gizmos.h"

namespace eng { template <class T> class TypeBuilder; }

class GizmoUtilsService : public Service<GizmoUtilsService>, public IGizmoDrawer {
public:
    static void Reflect(eng::TypeBuilder<GizmoUtilsService>& t);

    struct Sphere {
        eng::Vector3 centre{0.0f};
        float radius = 0;
        eng::Color color;
    };
    struct Line {
        eng::Vector3 from{0.0f}, to{0.0f};
        eng::Color color;
    };
    std::vector<Sphere> _spheres;
    std::vector<Line> _lines;

    void DrawSphere(eng::Vector3, float, eng::Color) {}
    void DrawLine(eng::Vector3, eng::Vector3, eng::Color) {}

    void OnDrawGizmos() override;
};
