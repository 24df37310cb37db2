#pragma once
// Moves a target between two points along an easing curve over a fixed
// time, started from level data. A timed move is bracketed with a navigation
// reconfiguration (refreshNavOnTrigger) so the graph is rescanned once the
// piece has settled.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/camera/IPanBoundsMover.h"
#include "game/movers/NavBracket.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }
class AnimationCurveDefinition;
class MoverAudio;

class AutoMover : public eng::Behaviour, public IPanBoundsMover {
public:
    static void Reflect(eng::TypeBuilder<AutoMover>& t);

    enum class MoveMode { To = 0, FromTo = 1 };

    eng::Ref<eng::Transform> startPoint;
    eng::Ref<eng::Transform> endPoint;
    eng::Ref<AnimationCurveDefinition> snapAnimation;
    // Stored as "snapping" / "reverting": a forward / reverse move is running.
    bool isSnapping = false;
    bool isReverting = false;
    float snapDuration = 1.0f;
    // Negative: the same as snapDuration (settled when the scene starts).
    float reverseDuration = -1.0f;
    eng::Ref<eng::Transform> target;
    MoveMode moveMode = MoveMode::To;
    float _snapStartTime = 0.0f;
    // To mode: where the target was when the current move started.
    eng::Vector3 _relativeStartOffset{0.0f};
    bool refreshNavOnTrigger = true;
    eng::Ref<MoverAudio> _moverAudio;

    bool snapping() const override { return isSnapping; }
    bool reverting() const { return isReverting; }

    // ---- action targets ----
    void DoTrigger() { StartMove(); }
    void StartMove();
    eng::Routine Move();
    void DoRevert() { StartReverseMove(); }
    void StartReverseMove();
    eng::Routine ReverseMove();
    void ApplyStartPosition();
    void ApplyEndPosition();
    void StopMove();

    float GetNormalizedTime(float startTime) const;
    eng::Vector3 GetTargetPosition(bool forward, float t);
    eng::Transform* targetTransform() const;
    bool navOpen() const { return _nav.isOpen(); }
    // The start-of-scene defaults; safe to run more than once.
    void ApplyDefaults();

    void Start() override;
    void Update() override;
    void OnDestroy() override { _nav.Close(); }

private:
    void MoverUpdate();
    void SetTargetPosition(eng::Vector3 p);
    void FeedAudio();

    NavBracket _nav;
    bool _defaultsApplied = false;
};
