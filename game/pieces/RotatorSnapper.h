#pragma once
// A dial handle for a rotating piece: it turns the piece by the change of the
// finger's angle around the pivot's point on screen, keeps its own running
// total within its own limits and soft band, writes the total into the piece
// every frame while dragging, and on release lets the piece settle.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/pieces/Rotator.h"

namespace eng {
class BoxCollider;
class Transform;
}

class RotatorSnapper : public Rotator {
public:
    static void Reflect(eng::TypeBuilder<RotatorSnapper>& t);

    bool AcceptTouch(GameTouch&) override { return true; }
    void StartDrag(eng::Vector3 position) override;
    void Drag(eng::Vector3 position, eng::Vector3 delta) override;
    void Snap() override;
    void RotatorUpdate() override;
    void Start() override;

    eng::Vector3 pivotPoint() const;
    float currentTotalRotation() const { return _currentTotalRotation; }
    void SetCurrentTotalRotation(float angle) { _currentTotalRotation = angle; }

    eng::Ref<eng::Transform> pivotTransform;
    eng::Vector3 lastPosition{0.0f};
    eng::Ref<eng::BoxCollider> box;
    float maxRotation = 0.0f;
    float minRotation = 0.0f;
    bool limitRotation = false;
    bool softConstraint = true;
    float softConstraintAmount = 20.0f;

private:
    float _currentTotalRotation = 0.0f;
};
