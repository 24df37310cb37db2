#pragma once
// Animates a target's local scale between two reference scales along an
// easing curve (overshooting both ways when the curve rises above 1). A
// zero snapDuration completes the change at once.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/movers/NavBracket.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }
class AnimationCurveDefinition;

class AutoScaleChanger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AutoScaleChanger>& t);

    eng::Ref<eng::Transform> startPoint;
    eng::Ref<eng::Transform> endPoint;
    eng::Ref<AnimationCurveDefinition> snapAnimation;
    bool snapping = false;
    bool reverting = false;
    float snapDuration = 1.0f;
    eng::Ref<eng::Transform> target;
    float _snapStartTime = 0.0f;
    eng::Vector3 _relativeStartOffset{0.0f};
    bool refreshNavOnTrigger = true;

    void StartScale();
    void DoRevert() { StartReverseScale(); }
    void StartReverseScale();
    void ApplyStartScale();

    // 1 when snapDuration is 0 or less (the change is complete at once).
    float GetNormalizedTime(float startTime) const;
    eng::Vector3 GetTargetPosition(bool forward, float t) const;
    eng::Transform* targetTransform() const { return target ? target.get() : transform(); }
    bool navOpen() const { return _nav.isOpen(); }

    void Start() override;
    void Update() override { ScaleUpdate(); }
    void OnDestroy() override { _nav.Close(); }

private:
    void ScaleUpdate();

    NavBracket _nav;
};
