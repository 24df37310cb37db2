#include "game/actions/RealTimeAnimation.h"

#include <algorithm>

#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/core/D.h"

void RealTimeAnimation::Reflect(eng::TypeBuilder<RealTimeAnimation>& t) {
    t.Base<eng::Behaviour>().Field("animationClip", &RealTimeAnimation::animationClip);
}

void RealTimeAnimation::Start() {
    if (!_animation) _animation = GetComponent<eng::Animation>();
}

void RealTimeAnimation::Play() {
    if (!_animation) _animation = GetComponent<eng::Animation>();
    if (!_animation) return;
    if (!animationClip) {
        D::Error("RealTimeAnimation: no clip to play", this);
        return;
    }
    _animation->clip = animationClip;
    const std::string name = animationClip->name;
    if (!_animation->GetState(name)) _animation->AddClip(animationClip);
    _animation->Play(name);
    eng::AnimationState* state = _animation->GetState(name);
    if (!state) return;
    // This component moves the play head by real time; the Animation's own
    // scaled-time step would move it a second time (and could end a Once clip early).
    if (_isPlaying && _animationState != name) {
        // A new clip takes over: the one it replaces gets its own speed back.
        if (eng::AnimationState* previous = _animation->GetState(_animationState)) previous->SetSpeed(_stateSpeed);
    }
    if (!_isPlaying || _animationState != name) _stateSpeed = state->speed();
    state->SetSpeed(0.0f);
    _animationState = name;
    _animation->Sample();
    const double now = eng::Time::realtimeSinceStartupAsDouble();
    if (!_isPlaying) {
        _isPlaying = true;
        _lastRealtimeSinceStartup = now;
    }
    _deltaTime = static_cast<float>(now - _lastRealtimeSinceStartup);
    _lastRealtimeSinceStartup = now;
    _accumulatedTime = 0;
}

void RealTimeAnimation::Update() {
    if (!_isPlaying) return;
    eng::AnimationState* state = _animation ? _animation->GetState(_animationState) : nullptr;
    if (!state) {
        _isPlaying = false;
        return;
    }
    const double now = eng::Time::realtimeSinceStartupAsDouble();
    _deltaTime = static_cast<float>(now - _lastRealtimeSinceStartup);
    _lastRealtimeSinceStartup = now;
    _accumulatedTime += _deltaTime;
    const float length = state->length();
    const float t = length > 0 ? std::min(_accumulatedTime / length, 1.0f) : 1.0f;
    state->SetNormalizedTime(t);
    _animation->Sample();
    if (t >= 1.0f) Finish();
}

void RealTimeAnimation::Finish() {
    _isPlaying = false;
    // The end pose stays; the state stops so it no longer counts as playing,
    // and gets its speed back for whoever plays it next.
    if (eng::AnimationState* state = _animation ? _animation->GetState(_animationState) : nullptr) {
        _animation->Stop(_animationState);
        state->SetSpeed(_stateSpeed);
    }
}

ENG_REGISTER_TYPE(RealTimeAnimation);
