/*
 * Moves a target transform to or between points along a curve, forward or back. StartMove and
 * StartReverseMove set one direction flag, the start time and, if asked, open a navigation change;
 * Update then positions the target each frame through MoverUpdate until the time is up, which
 * clears the flag and closes the navigation change. The Move and ReverseMove routines wait on
 * those flags. Every entry that starts a move calls ApplyDefaults first, so a trigger that arrives
 * before Start still finds its settings filled in.
 */
#include "game/movers/AutoMover.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/actions/TriggerAction.h"
#include "game/audio/MoverAudio.h"
#include "game/audio/MoverAudioPresets.h"
#include "game/core/D.h"
#include "game/movers/Overshoot.h"

ENG_REGISTER_ENUM(AutoMover::MoveMode, {{"To", AutoMover::MoveMode::To}, {"FromTo", AutoMover::MoveMode::FromTo}});

void AutoMover::Reflect(eng::TypeBuilder<AutoMover>& t) {
    // The names "snapping" and "reverting" belong to isSnapping and isReverting; data refers to
    // the strings, so they must stay as they are if the members are renamed.
    t.Base<eng::Behaviour>()
        .Field("startPoint", &AutoMover::startPoint)
        .Field("endPoint", &AutoMover::endPoint)
        .Field("snapAnimation", &AutoMover::snapAnimation)
        .Field("snapping", &AutoMover::isSnapping)
        .Field("reverting", &AutoMover::isReverting)
        .Field("snapDuration", &AutoMover::snapDuration)
        .Field("reverseDuration", &AutoMover::reverseDuration)
        .Field("target", &AutoMover::target)
        .Field("moveMode", &AutoMover::moveMode)
        .Field("_snapStartTime", &AutoMover::_snapStartTime)
        .Field("_relativeStartOffset", &AutoMover::_relativeStartOffset)
        .Field("refreshNavOnTrigger", &AutoMover::refreshNavOnTrigger)
        .Field("_moverAudio", &AutoMover::_moverAudio)
        .Target("DoTrigger", &AutoMover::DoTrigger)
        .Target("StartMove", &AutoMover::StartMove)
        .Target("Move", &AutoMover::Move)
        .Target("DoRevert", &AutoMover::DoRevert)
        .Target("StartReverseMove", &AutoMover::StartReverseMove)
        .Target("ReverseMove", &AutoMover::ReverseMove)
        .Target("ApplyStartPosition", &AutoMover::ApplyStartPosition)
        .Target("ApplyEndPosition", &AutoMover::ApplyEndPosition)
        .Target("StopMove", &AutoMover::StopMove);
}

// Falls back to this object's own transform, so it can be used before ApplyDefaults has filled
// target in.
eng::Transform* AutoMover::targetTransform() const { return target ? target.get() : transform(); }

// Runs once; the flag also keeps the missing-setting errors from repeating with every move. The
// order matters: target is settled before startPoint and _moverAudio, which are taken from it.
void AutoMover::ApplyDefaults() {
    if (_defaultsApplied) return;
    _defaultsApplied = true;
    if (!snapAnimation)
        if (eng::GameObject* curveObject = eng::GameObject::Find("RotateSnapCurve"))
            snapAnimation = curveObject->GetComponent<AnimationCurveDefinition>();
    // A negative reverseDuration means "same as forward", while 0 is kept and makes the reverse
    // instant.
    if (reverseDuration < 0.0f) reverseDuration = snapDuration;
    if (!target) target = transform();
    if (moveMode == MoveMode::To && !startPoint) startPoint = target.get();
    if (!_moverAudio) _moverAudio = target->gameObject()->GetComponent<MoverAudio>();
    if (!endPoint) D::Error("AutoMover on", gameObject()->name(), "has no endPoint", gameObject());
    if (moveMode == MoveMode::FromTo && !startPoint)
        D::Error("AutoMover on", gameObject()->name(), "has no startPoint", gameObject());
    if (!snapAnimation) D::Error("AutoMover on", gameObject()->name(), "has no curve", gameObject());
}

void AutoMover::Start() { ApplyDefaults(); }

void AutoMover::SetTargetPosition(eng::Vector3 p) { targetTransform()->SetPosition(p); }

void AutoMover::ApplyStartPosition() {
    ApplyDefaults();
    if (startPoint) SetTargetPosition(startPoint->position());
    // Runs whatever refreshNavOnTrigger says, because that flag governs only the open and close
    // around a timed move.
    NavBracket::Pulse(targetTransform()->gameObject());
}

void AutoMover::ApplyEndPosition() {
    ApplyDefaults();
    if (endPoint) SetTargetPosition(endPoint->position());
    NavBracket::Pulse(targetTransform()->gameObject());
}

void AutoMover::StartMove() {
    ApplyDefaults();
    eng::Transform* moving = targetTransform();
    if (moveMode == MoveMode::To && endPoint) {
        eng::Vector3 d = moving->position() - endPoint->position();
        // The squared distance is compared, so 1e-10 means within 0.00001 units of the end. Such a
        // move is treated as already done: no sound preset, no navigation change and no waiting.
        if (glm::dot(d, d) <= 1e-10f) {
            isSnapping = false;
            isReverting = false;
            return;
        }
    }
    // Fast-forward jumps to the end position and returns before any flag is raised or the timed
    // navigation change is opened.
    if (TriggerAction::FastForward()) {
        ApplyEndPosition();
        return;
    }
    // The preset is applied only if the audio component does not declare events of its own through
    // overrideEvents.
    if (MoverAudio* audio = _moverAudio.get(); audio && !audio->overrideEvents)
        MoverAudioPresets::UpdateMoverWithPreset(audio, MoverAudioPresets::MoverAudioPresetType::PhysicalDragger);
    isSnapping = true;
    isReverting = false;
    _snapStartTime = eng::Time::time();
    if (refreshNavOnTrigger) _nav.Open(moving->gameObject());
    // Despite its name this holds a world position, where the target is now. In To mode the move
    // starts from there, so reversing partway does not jump; FromTo mode begins at its fixed point
    // instead.
    if (moveMode == MoveMode::To) _relativeStartOffset = moving->position();
    // A zero duration finishes inside this call, so Move never yields. It has to come last, since
    // MoverUpdate reads the flags, the start time and the offset and closes what _nav opened.
    if (snapDuration == 0.0f) MoverUpdate();
}

void AutoMover::StartReverseMove() {
    ApplyDefaults();
    if (TriggerAction::FastForward()) {
        ApplyStartPosition();
        return;
    }
    eng::Transform* moving = targetTransform();
    isSnapping = false;
    isReverting = true;
    if (refreshNavOnTrigger) _nav.Open(moving->gameObject());
    if (moveMode == MoveMode::To) _relativeStartOffset = moving->position();
    _snapStartTime = eng::Time::time();
    if (reverseDuration == 0.0f) MoverUpdate();
}

// The wait also ends when StopMove or a reverse clears isSnapping, so finishing does not prove
// that the end was reached.
eng::Routine AutoMover::Move() {
    StartMove();
    while (isSnapping) co_yield eng::NextFrame{};
}

eng::Routine AutoMover::ReverseMove() {
    StartReverseMove();
    while (isReverting) co_yield eng::NextFrame{};
}

// The target stays where it is; the reconfiguration this move opened is
// closed, else the graph would wait for another piece to move.
void AutoMover::StopMove() {
    isSnapping = false;
    isReverting = false;
    _nav.Close();
}

float AutoMover::GetNormalizedTime(float startTime) const {
    // isReverting picks the duration, so the flags must be set before this is called. Started at
    // 10 s with a duration of 2 s, the time 11.5 s gives 0.75.
    float d = isReverting ? reverseDuration : snapDuration;
    if (d == 0.0f) return 1.0f;
    return std::clamp((eng::Time::time() - startTime) / d, 0.0f, 1.0f);
}

eng::Vector3 AutoMover::GetTargetPosition(bool forward, float t) {
    if (!snapAnimation) ApplyDefaults();
    // A missing point is replaced by the target's current position, so there is still a value to
    // compute with.
    eng::Vector3 start = startPoint ? startPoint->position() : targetTransform()->position();
    eng::Vector3 end = endPoint ? endPoint->position() : targetTransform()->position();
    eng::Vector3 from, to;
    if (moveMode == MoveMode::To) {
        from = _relativeStartOffset;
        to = forward ? end : start;
    } else {
        from = forward ? start : end;
        to = forward ? end : start;
    }
    // Without a curve the motion is linear. The result a is progress along the path and t is
    // progress in time, and the two differ wherever the curve bends.
    float a = snapAnimation ? snapAnimation->curve.Evaluate(t) : t;
    // The stop sound is requested near the end of the path and told how many seconds remain: at t
    // = 0.9 of a 2 second move that is 0.2. The test uses the curve's value, so progress beyond 1
    // does not ask for it.
    if (MoverAudio* audio = _moverAudio.get(); audio && a > 0.985f && a <= 1.0f) {
        float d = forward ? snapDuration : reverseDuration;
        audio->PlayStopSound(t, (1.0f - t) * d);
    }
    return movers::Overshoot(from, to, a);
}

void AutoMover::Update() { MoverUpdate(); }

void AutoMover::MoverUpdate() {
    if (!isSnapping && !isReverting) return;
    // Remembered up front because the flag it comes from may be cleared below. The last step is
    // taken with t at exactly 1 before that happens, so the move finishes on the curve's final
    // value.
    const bool forward = isSnapping;
    const float t = GetNormalizedTime(_snapStartTime);
    SetTargetPosition(GetTargetPosition(forward, t));
    if (t >= 1.0f) {
        (forward ? isSnapping : isReverting) = false;
        if (refreshNavOnTrigger) _nav.Close();
    }
    // A forward move that ends with a reverse already asked for still sounds.
    if (isSnapping || isReverting) FeedAudio();
}

void AutoMover::FeedAudio() {
    MoverAudio* audio = _moverAudio.get();
    if (!audio) return;
    if (audio->motionType() == MoverAudio::MotionType::TranslateInteractive) {
        eng::Vector3 start = startPoint ? startPoint->position() : targetTransform()->position();
        eng::Vector3 end = endPoint ? endPoint->position() : start;
        float length = glm::length(end - start);
        // Progress is the distance from the start divided by the path length: 3 units along a 4
        // unit path gives 0.75. A reverse is measured from the same start, so its value falls, and
        // coinciding points give 0 in place of a division by zero.
        float magnitude = length > 0.0f ? glm::length(targetTransform()->position() - start) / length : 0.0f;
        audio->NotifyMoveInteractive(magnitude, isReverting ? -1 : 1, static_cast<int>(length), false);
    } else if (audio->motionType() == MoverAudio::MotionType::Translate) {
        audio->NotifyMove();
    }
}

ENG_REGISTER_TYPE(AutoMover);
