#pragma once
// A piece turning its own transform about a fixed local axis. Its state is
// one number, the angle in degrees from its rotation when the scene started.
// Handles write the angle while a finger drags, the piece's notched slider
// while it settles after a release, and timed rotators and scripts at any
// time. Writing applies the limits widened by the soft band.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/touch/DragHistory.h"
#include "game/pieces/Draggable.h"
#include "game/pieces/NotchedSlider.h"

namespace eng { template <class T> class TypeBuilder; }

class AnimationCurveDefinition;
class MoverAudio;

class Rotatable : public Draggable {
public:
    static void Reflect(eng::TypeBuilder<Rotatable>& t);

    // Rotation axis in the piece's local space.
    eng::Vector3 axis{0.0f, 1.0f, 0.0f};
    // Unset at start: the curve of the scene object "RotateSnapCurve".
    eng::Ref<AnimationCurveDefinition> snapAnimation;
    // Notch spacing of the settle, degrees.
    float snapAngle = 90.0f;
    bool limitRotation = false;
    float maxRotation = 0.0f;
    // Also notch 0 of a limited piece.
    float minRotation = 0.0f;
    bool softConstraint = true;
    // Width of the soft band beyond each limit, degrees.
    float softConstraintAmount = 20.0f;
    // Kept for scenes that carry it; the settle snaps to the snapAngle grid only.
    std::vector<float> customSnapPositions;
    // Degrees per second; the rotator handle applies it.
    float maxRotationSpeed = 1080.0f;
    DragHistory dragHistory;
    NotchedSlider notchedSlider{true, 0.0f, 360.0f, 90.0f};

    float currentAngle() const { return _currentAngle; }
    void SetCurrentAngle(float angle) { ApplyAngle(angle); }

    void StartDrag() override;
    void Snap() override;
    void EndSnapping() override;
    virtual void ApplyAngle(float angle);

    // Drops the fling and stops the slider where the piece is; the drag state stays.
    void CancelDrag();
    bool AllowRotation() { return AllowDrag(); }
    bool AtMinimum() const;
    bool AtMaximum() const;
    // The width of the soft band in effect.
    float softAmount() const { return softConstraint ? softConstraintAmount : 0.0f; }

    // For subclasses.
    void SnapFromTo(float start, float end);

    // Interpolates taking the short way round; param is not clamped.
    static float LerpAngleNoClamp(float start, float end, float param);
    // The signed angle by which rotation turns a reference vector about axis.
    static float GetRotationComponentForAxis(eng::Quaternion rotation, eng::Vector3 axis);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    eng::Quaternion _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _currentAngle = 0.0f;
    float _snapStartAngle = 0.0f;
    float _snapEndAngle = 0.0f;
    float _snapStartTime = 0.0f;
    eng::Ref<MoverAudio> _moverAudio;
};
