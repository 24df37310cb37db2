/*
 * Turns a Rotatable by interpolating between two angles that are fixed when the move starts.
 * StartMove and StartReverseMove choose the angles, record the time and open the navigation
 * bracket; RotatorUpdate then sets the angle each frame until the time is up, and EndRotator
 * clears the flags and closes the bracket. The routines start a move and wait on those same flags.
 * Under fast-forward the angle is written at once and no timed move begins.
 */
#include "game/movers/AutoRotator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/actions/TriggerAction.h"
#include "game/audio/MoverAudio.h"
#include "game/audio/MoverAudioPresets.h"
#include "game/core/D.h"
#include "game/pieces/Rotatable.h"

ENG_REGISTER_ENUM(AutoRotator::Mode, {{"FromTo", AutoRotator::Mode::FromTo},
                                      {"To", AutoRotator::Mode::To},
                                      {"Relative", AutoRotator::Mode::Relative}});

void AutoRotator::Reflect(eng::TypeBuilder<AutoRotator>& t) {
    t.Base<eng::Behaviour>()
        .Field("target", &AutoRotator::target)
        .Field("startAngle", &AutoRotator::startAngle)
        .Field("endAngle", &AutoRotator::endAngle)
        .Field("duration", &AutoRotator::duration)
        .Field("animationCurve", &AutoRotator::animationCurve)
        .Field("useShortestRotation", &AutoRotator::useShortestRotation)
        .Field("mode", &AutoRotator::mode)
        .Field("snapping", &AutoRotator::snapping)
        .Field("reverting", &AutoRotator::reverting)
        .Field("useNavReconfig", &AutoRotator::useNavReconfig)
        .Field("_startTime", &AutoRotator::_startTime)
        .Field("_startAngle", &AutoRotator::_startAngle)
        .Field("_endAngle", &AutoRotator::_endAngle)
        .Field("_lastMoveForward", &AutoRotator::_lastMoveForward)
        .Target("DoTrigger", &AutoRotator::DoTrigger)
        .Target("StartMove", &AutoRotator::StartMove)
        .Target("Move", &AutoRotator::Move)
        .Target("DoRevert", &AutoRotator::DoRevert)
        .Target("StartReverseMove", &AutoRotator::StartReverseMove)
        .Target("ReverseMove", &AutoRotator::ReverseMove)
        .Target("Toggle", &AutoRotator::Toggle)
        .Target("ApplyEndRotation", &AutoRotator::ApplyEndRotation)
        .Target("ApplyStartRotation", &AutoRotator::ApplyStartRotation)
        .Target("WaitForMoveEnd", &AutoRotator::WaitForMoveEnd);
}

float AutoRotator::SignedAngle(float from, float to) { return eng::math::DeltaAngle(from, to); }

void AutoRotator::Start() {
    // A shared scene curve stands in for an unset one; if that is missing too, RotatorUpdate falls
    // back to linear motion.
    if (!animationCurve)
        if (eng::GameObject* curveObject = eng::GameObject::Find("EaseInOutCurve"))
            animationCurve = curveObject->GetComponent<AnimationCurveDefinition>();
    if (!animationCurve) D::Error("AutoRotator on", gameObject()->name(), "has no curve", gameObject());
    if (!target) D::Error("AutoRotator on", gameObject()->name(), "has no target", gameObject());
    if (target) _moverAudio = target->gameObject()->GetComponent<MoverAudio>();
}

float AutoRotator::currentAngle() const { return target ? target->currentAngle() : 0.0f; }

void AutoRotator::SetAngle(float angle) {
    if (Rotatable* piece = target.get()) piece->SetCurrentAngle(angle);
}

void AutoRotator::SetAngleInBracket(float angle) {
    if (useNavReconfig) _nav.Open(gameObject());
    SetAngle(angle);
    if (useNavReconfig) _nav.Close();
}

// Fixes both ends of a forward move before the piece turns, since later frames must not read the
// changing angle. In Relative mode a piece at 30 with endAngle 90 gets the pair 30 and 120.
void AutoRotator::InitMoveAngles() {
    switch (mode) {
    case Mode::FromTo:
        _startAngle = startAngle;
        _endAngle = endAngle;
        break;
    case Mode::To:
        _startAngle = currentAngle();
        _endAngle = endAngle;
        break;
    case Mode::Relative:
        _startAngle = currentAngle();
        _endAngle = currentAngle() + endAngle;
        break;
    }
}

void AutoRotator::ApplyEndRotation() {
    InitMoveAngles();
    SetAngleInBracket(_endAngle);
}

void AutoRotator::ApplyStartRotation() {
    InitMoveAngles();
    SetAngleInBracket(_startAngle);
}

void AutoRotator::StartMove() {
    // Returns before snapping is set, so Move() called at rest has nothing to wait for.
    if (TriggerAction::FastForward()) {
        ApplyEndRotation();
        return;
    }
    if (MoverAudio* audio = _moverAudio.get(); audio && !audio->overrideEvents)
        MoverAudioPresets::UpdateMoverWithPreset(audio, MoverAudioPresets::MoverAudioPresetType::PhysicalRotator);
    _lastMoveForward = true;
    snapping = true;
    reverting = false;
    InitMoveAngles();
    _startTime = eng::Time::time();
    if (useNavReconfig) _nav.Open(gameObject());
    // A turn from 0 to 360 is empty under useShortestRotation, where the signed angle is 0, but a
    // full turn without it.
    const bool empty = useShortestRotation ? SignedAngle(_startAngle, _endAngle) == 0.0f : _startAngle == _endAngle;
    if (empty) {
        // Closes the bracket opened just above, instead of holding it for the whole duration while
        // nothing turns.
        EndRotator();
        return;
    }
    // Finishes within this call, so callers find the piece already at its end angle.
    if (duration == 0.0f) RotatorUpdate();
}

void AutoRotator::StartReverseMove() {
    if (TriggerAction::FastForward()) {
        if (mode == Mode::Relative) {
            _lastMoveForward = false;
            // Undoes a forward turn from the current angle: 30 to 120 with endAngle 90 comes back
            // to 30.
            SetAngleInBracket(currentAngle() - endAngle);
        } else {
            ApplyStartRotation();
        }
        return;
    }
    _lastMoveForward = false;
    reverting = true;
    snapping = false;
    // FromTo begins at endAngle wherever the piece is, so it can jump there on the first update;
    // the other two modes continue from the current angle.
    switch (mode) {
    case Mode::To:
        _startAngle = currentAngle();
        _endAngle = startAngle;
        break;
    case Mode::FromTo:
        _startAngle = endAngle;
        _endAngle = startAngle;
        break;
    case Mode::Relative:
        _startAngle = currentAngle();
        _endAngle = currentAngle() - endAngle;
        break;
    }
    if (useNavReconfig) _nav.Open(gameObject());
    _startTime = eng::Time::time();
    if (duration == 0.0f) RotatorUpdate();
}

// Waits on both flags, so a move that is reversed halfway keeps its waiters until the reverse has
// ended as well.
eng::Routine AutoRotator::WaitForMoveEnd() {
    while (snapping || reverting) co_yield eng::NextFrame{};
}

eng::Routine AutoRotator::Move() {
    StartMove();
    // The move may already be over here, after fast-forward, an empty turn or a zero duration.
    if (snapping) co_yield WaitForMoveEnd();
}

eng::Routine AutoRotator::ReverseMove() {
    StartReverseMove();
    if (reverting) co_yield WaitForMoveEnd();
}

eng::Routine AutoRotator::Toggle() {
    // _lastMoveForward is false by default, so the first toggle turns forward.
    if (_lastMoveForward) StartReverseMove();
    else StartMove();
    if (snapping || reverting) co_yield WaitForMoveEnd();
}

void AutoRotator::EndRotator() {
    snapping = false;
    reverting = false;
    // useNavReconfig decides both the opening and the closing, so it must not change during a
    // turn.
    if (useNavReconfig) _nav.Close();
}

void AutoRotator::Update() { RotatorUpdate(); }

void AutoRotator::RotatorUpdate() {
    if (!snapping && !reverting) return;
    // The guard avoids dividing by zero and makes such a move complete on its first update.
    const float t = duration <= 0.0f ? 1.0f : (eng::Time::time() - _startTime) / duration;
    // At the end the curve is bypassed, so the piece lands on its end angle whatever the curve's
    // last value is.
    const float c = t >= 1.0f ? 1.0f : (animationCurve ? animationCurve->curve.Evaluate(t) : t);
    // Called on each frame past this threshold, with the seconds left: t = 0.95 and a duration of
    // 1.2 give 0.06.
    if (MoverAudio* audio = _moverAudio.get(); audio && c > 0.985f) audio->PlayStopSound(std::min(t, 1.0f), (1.0f - std::min(t, 1.0f)) * duration);
    // From 350 to 10 the short way is +20 rather than -340, so the last angle written is 370.
    const float delta = useShortestRotation ? SignedAngle(_startAngle, _endAngle) : _endAngle - _startAngle;
    SetAngle(_startAngle + std::clamp(c, 0.0f, 1.0f) * delta);
    if (t >= 1.0f) EndRotator();
}

ENG_REGISTER_TYPE(AutoRotator);
