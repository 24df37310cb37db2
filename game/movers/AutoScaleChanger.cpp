/*
 * Animates the target's local scale between the scales of two reference transforms. StartScale and
 * StartReverseScale set the direction, record the time and open the navigation bracket;
 * ScaleUpdate then applies the scale for the elapsed time and, at the end, clears the direction
 * flag and closes the bracket.
 */
#include "game/movers/AutoScaleChanger.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/core/D.h"
#include "game/movers/Overshoot.h"

void AutoScaleChanger::Reflect(eng::TypeBuilder<AutoScaleChanger>& t) {
    t.Base<eng::Behaviour>()
        .Field("startPoint", &AutoScaleChanger::startPoint)
        .Field("endPoint", &AutoScaleChanger::endPoint)
        .Field("snapAnimation", &AutoScaleChanger::snapAnimation)
        .Field("snapping", &AutoScaleChanger::snapping)
        .Field("reverting", &AutoScaleChanger::reverting)
        .Field("snapDuration", &AutoScaleChanger::snapDuration)
        .Field("target", &AutoScaleChanger::target)
        .Field("_snapStartTime", &AutoScaleChanger::_snapStartTime)
        .Field("_relativeStartOffset", &AutoScaleChanger::_relativeStartOffset)
        .Field("refreshNavOnTrigger", &AutoScaleChanger::refreshNavOnTrigger)
        .Target("StartScale", &AutoScaleChanger::StartScale)
        .Target("DoRevert", &AutoScaleChanger::DoRevert)
        .Target("StartReverseScale", &AutoScaleChanger::StartReverseScale)
        .Target("ApplyStartScale", &AutoScaleChanger::ApplyStartScale);
}

void AutoScaleChanger::Start() {
    // Falls back to a shared scene curve; without one, GetTargetPosition uses plain linear time.
    if (!snapAnimation)
        if (eng::GameObject* curveObject = eng::GameObject::Find("RotateSnapCurve"))
            snapAnimation = curveObject->GetComponent<AnimationCurveDefinition>();
    if (!snapAnimation) D::Error("AutoScaleChanger on", gameObject()->name(), "has no curve", gameObject());
    if (!startPoint || !endPoint)
        D::Error("AutoScaleChanger on", gameObject()->name(), "needs a startPoint and an endPoint", gameObject());
    if (snapDuration <= 0.0f)
        D::Warn("AutoScaleChanger on", gameObject()->name(), "has snapDuration", snapDuration,
                "; its changes complete at once", gameObject());
}

float AutoScaleChanger::GetNormalizedTime(float startTime) const {
    // Avoids dividing by zero and reports the change as complete.
    if (snapDuration <= 0.0f) return 1.0f;
    // With a snapDuration of 2 and a start at 10, time 10.5 gives 0.25.
    return std::clamp((eng::Time::time() - startTime) / snapDuration, 0.0f, 1.0f);
}

// The result is a scale, despite the name. A missing reference point is replaced by the target's
// current scale.
eng::Vector3 AutoScaleChanger::GetTargetPosition(bool forward, float t) const {
    const eng::Vector3 current = targetTransform()->localScale();
    const eng::Vector3 a = startPoint ? startPoint->localScale() : current;
    const eng::Vector3 b = endPoint ? endPoint->localScale() : current;
    const float c = snapAnimation ? snapAnimation->curve.Evaluate(t) : t;
    // Reverse swaps the two ends but still reads the curve from its beginning, so both directions
    // ease in the same way.
    return forward ? movers::Overshoot(a, b, c) : movers::Overshoot(b, a, c);
}

void AutoScaleChanger::ApplyStartScale() {
    if (startPoint) targetTransform()->SetLocalScale(startPoint->localScale());
}

void AutoScaleChanger::StartScale() {
    if (endPoint) {
        const eng::Vector3 d = targetTransform()->localScale() - endPoint->localScale();
        // A squared distance of 1e-10 is a difference of about 0.00001. Returning here leaves the
        // flags and the bracket untouched.
        if (glm::dot(d, d) <= 1e-10f) return;
    }
    // The change runs from startPoint's scale, not from the current one, so a target resting
    // elsewhere does not blend from where it is.
    snapping = true;
    reverting = false;
    _snapStartTime = eng::Time::time();
    if (refreshNavOnTrigger) _nav.Open(targetTransform()->gameObject());
    // Completes the change and closes the bracket before returning.
    if (snapDuration <= 0.0f) ScaleUpdate();
}

void AutoScaleChanger::StartReverseScale() {
    reverting = true;
    snapping = false;
    if (refreshNavOnTrigger) _nav.Open(targetTransform()->gameObject());
    _snapStartTime = eng::Time::time();
    if (snapDuration <= 0.0f) ScaleUpdate();
}

void AutoScaleChanger::ScaleUpdate() {
    if (!snapping && !reverting) return;
    const bool forward = snapping;
    const float t = GetNormalizedTime(_snapStartTime);
    // Written before the end test, so the final scale at t = 1 is in place when the bracket
    // closes.
    targetTransform()->SetLocalScale(GetTargetPosition(forward, t));
    if (t < 1.0f) return;
    if (forward) snapping = false;
    else reverting = false;
    // refreshNavOnTrigger has to keep its value during a change, since it governs both Open and
    // Close.
    if (refreshNavOnTrigger) _nav.Close();
}

ENG_REGISTER_TYPE(AutoScaleChanger);
