#pragma once
// The handle the player grabs to turn a rotating piece: a crank on the axle
// (lever mode) or a pole sticking out from it (pole mode). Every frame of a
// drag it turns the touch ray into a wanted angle by following the grab point
// around the rotation axis, softens the limits with a rubber band, caps the
// turning speed and writes the angle into the piece. While the piece may not
// turn, a drag is cancelled and the children play "Close"; when it may
// again, "Open".
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/pieces/Rotator.h"

namespace eng {
template <class T> class TypeBuilder;
class Collider;
}

class RotatorHandle : public Rotator {
public:
    static void Reflect(eng::TypeBuilder<RotatorHandle>& t);

    bool showTouchIndicator() const override;
    eng::Vector3 GetTouchIndicatorPosition(GameTouch& touch) override;

    void StartDrag(eng::Vector3 position) override;
    void Drag(eng::Vector3 position, eng::Vector3 delta) override;
    void CancelDrag() override;
    void Snap() override { Rotator::Snap(); }
    void RotatorUpdate() override;

    // Up to 5 degrees, as though the finger had already pushed the handle in
    // the direction the touch ray travels.
    float CalcInitialPushAngle(const eng::Ray& ray, eng::Vector3 planePoint, eng::Vector3 planeNormal) const;
    void DragLever(eng::Vector3 position);
    void DragPole(eng::Vector3 position);
    // Limits with the rubber band, the speed cap, then the write.
    void ApplyIntendedAngle(float angle);
    // The point of the axis line nearest the grab point.
    eng::Vector3 GetAxisPointWS() const;
    // The circle (sphere) about circleOrigin against a line of unit direction:
    // 2 with two points, 1 when it just touches, 0 when it misses (both
    // points are then the circle's point nearest the line).
    static int GetRaySphereIntersections(eng::Vector3 circleOrigin, float radius, const eng::Ray& ray,
                                         eng::Vector3& intersectionNear, eng::Vector3& intersectionFar);
    // Stops, rewinds and plays the clip on every clip player of the object
    // and its active descendants that has it.
    void PlayAnimationInChildren(std::string_view animationName);

    bool isOnAxis() const { return _isOnAxis; }
    bool handlesActive() const { return _handlesActive; }
    float abortDragRadius() const { return _abortDragRadius; }
    float initialAngle() const { return _initialAngle; }
    eng::Vector3 initialDragPos() const { return _initialDragPos; }

private:
    // The target's pivot and its axis in world space.
    eng::Vector3 Pivot() const;
    eng::Vector3 AxisWorld() const;
    eng::Vector3 FindGrabPoint(const eng::Ray& ray, eng::Vector3 pivot);
    // What one frame of a drag measures against: the touch ray, the axis,
    // its point nearest the grab, the grab radius vector r0 and the
    // direction t0 of positive turning at the grab point.
    struct DragFrame {
        eng::Ray ray;
        eng::Vector3 axisW{0.0f}, axisPoint{0.0f}, r0{0.0f}, t0{0.0f};
    };
    bool BeginDragFrame(eng::Vector3 position, DragFrame& f) const;
    // Turns the piece by the angle swept from the grab point to dragPoint.
    void TurnTo(eng::Vector3 dragPoint, const DragFrame& f);

    eng::Vector3 _initialDragPos{0.0f};
    eng::Vector3 _currDragPos{0.0f};
    eng::Vector3 _localInitialDragPos{0.0f};
    int _lastIntersectChoice = -1;
    float _initialAngle = 0.0f;
    float _abortDragRadius = 1.0f;
    bool _handlesActive = true;
    bool _isOnAxis = false;
    eng::Ref<eng::Collider> _collider;
};
