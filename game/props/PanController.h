#pragma once
// A mouse-dragged camera rig: it follows the pointer while the primary
// button is held and, let go, settles on the nearest half-unit offset from
// where it started.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class PanController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PanController>& t);
    eng::Vector2 offset{0.0f};
    eng::Vector3 camStartPosition{0.0f};
    eng::Vector3 camDragStartPosition{0.0f};
    float dragSensitivity = 0.0f; // pixels a unit
    eng::Vector2 mouseDragStartPosition{0.0f};

    // The pan direction of this rig for a move across the screen.
    static eng::Vector3 Pan(eng::Vector2 v) { return {v.x, v.y, -v.x}; }
    // Each component to the nearest 0.5 (halves of halves go to the even one).
    static eng::Vector2 Settle(eng::Vector2 offset);

    void Start() override;
    void Update() override;
};
