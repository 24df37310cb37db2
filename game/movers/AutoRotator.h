#pragma once
// Turns a rotating piece between two angles along an easing curve over a
// fixed time, started from level data; the turn is bracketed with a
// navigation reconfiguration (useNavReconfig). No overshoot for rotators.
//
// Relative mode turns by endAngle from wherever the piece is; its reverse
// turns back by endAngle from wherever the piece is, both live and under
// fast-forward, so a forward and a reverse move cancel out.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/movers/NavBracket.h"

namespace eng { template <class T> class TypeBuilder; }
class AnimationCurveDefinition;
class MoverAudio;
class Rotatable;

class AutoRotator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AutoRotator>& t);

    enum class Mode { FromTo = 0, To = 1, Relative = 2 };

    eng::Ref<Rotatable> target;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float duration = 1.2f;
    eng::Ref<AnimationCurveDefinition> animationCurve;
    bool useShortestRotation = false;
    Mode mode = Mode::To;
    bool snapping = false;
    bool reverting = false;
    bool useNavReconfig = true;
    float _startTime = 0.0f;
    float _startAngle = 0.0f;
    float _endAngle = 0.0f;
    bool _lastMoveForward = false;
    eng::Ref<MoverAudio> _moverAudio;

    // ---- action targets ----
    void DoTrigger() { StartMove(); }
    void StartMove();
    eng::Routine Move();
    void DoRevert() { StartReverseMove(); }
    void StartReverseMove();
    eng::Routine ReverseMove();
    eng::Routine Toggle();
    void ApplyEndRotation();
    void ApplyStartRotation();
    eng::Routine WaitForMoveEnd();

    void InitMoveAngles();
    void EndRotator();
    // The signed angle from `from` to `to`, in (-180, 180].
    static float SignedAngle(float from, float to);
    float currentAngle() const;
    bool navOpen() const { return _nav.isOpen(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override { _nav.Close(); }

private:
    void RotatorUpdate();
    void SetAngle(float angle);
    void SetAngleInBracket(float angle);

    NavBracket _nav;
};
