/*
 * Each update advances one timer and writes a sine offset along local x, scaled by an envelope
 * computed from that same timer. The action targets steer the motion by rewinding the timer or
 * moving it to the start of the fade, and by holding forceShake. The stun path instead switches
 * the procedural motion off and plays a clip, and EnableProceduralShake hands control back.
 */
#include "game/camera/CameraShaker.h"

#include <cmath>
#include <numbers>

#include "engine/anim/Animation.h"
#include "engine/math/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

void CameraShaker::Reflect(eng::TypeBuilder<CameraShaker>& t) {
    t.Base<eng::Behaviour>()
        .Field("_shaketimer", &CameraShaker::_shaketimer)
        .Field("maxShakeTime", &CameraShaker::maxShakeTime)
        .Field("noiseShakeMagnitude", &CameraShaker::noiseShakeMagnitude)
        .Field("shakeFrequency", &CameraShaker::shakeFrequency)
        .Field("shakeDecay", &CameraShaker::shakeDecay)
        .Field("_allowProceduralShake", &CameraShaker::_allowProceduralShake)
        .Field("forceShake", &CameraShaker::forceShake)
        .Field("stunAnimation", &CameraShaker::stunAnimation)
        .Target("StartShake", &CameraShaker::StartShake)
        .Target("EndShake", &CameraShaker::EndShake)
        .Target("ActivateShake", &CameraShaker::ActivateShake)
        .Target("StunShake", &CameraShaker::StunShake);
}

std::function<bool()>& CameraShaker::isFastForwarding() {
    static std::function<bool()> hook;
    return hook;
}

bool CameraShaker::fastForwarding() { return isFastForwarding() && isFastForwarding()(); }

float CameraShaker::Amplitude() const {
    if (_shaketimer < maxShakeTime || forceShake) return 1.0f;
    // With maxShakeTime 0.5 and shakeDecay 2, a timer of 1.5 gives s = 0.5 and an amplitude of
    // 0.5. A decay of zero or less skips the division and drops straight to 0.
    const float s = shakeDecay > 0.0f ? eng::math::Clamp01((_shaketimer - maxShakeTime) / shakeDecay) : 1.0f;
    return 1.0f - (3.0f * s * s - 2.0f * s * s * s);
}

void CameraShaker::Update() {
    if (!_allowProceduralShake) return;
    _shaketimer += eng::Time::deltaTime();
    const float x = noiseShakeMagnitude * Amplitude() *
                    std::sin(2.0f * std::numbers::pi_v<float> * shakeFrequency * _shaketimer);
    // Replaces the whole local position, so any resting offset belongs on a parent.
    transform()->SetLocalPosition(eng::Vector3(x, 0.0f, 0.0f));
}

void CameraShaker::StartShake() {
    if (fastForwarding()) return;
    _shaketimer = 0.0f;
    forceShake = true;
}

void CameraShaker::EndShake() {
    forceShake = false;
    // Puts the timer where the fade begins, so the shake eases out from full strength however long
    // it was forced.
    _shaketimer = maxShakeTime;
}

void CameraShaker::ActivateShake() {
    if (fastForwarding()) return;
    _shaketimer = 0.0f;
}

void CameraShaker::StunShake() {
    if (fastForwarding()) return;
    // Keeps Update from overwriting the local position while the clip plays.
    _allowProceduralShake = false;
    if (!_animation) _animation = GetComponent<eng::Animation>();
    eng::Animation* anim = _animation.get();
    if (!anim) return;
    anim->clip = stunAnimation;
    anim->Play();
}

void CameraShaker::DebugToggleShake() {
    if (!forceShake) StartShake();
    else EndShake();
}

ENG_REGISTER_TYPE(CameraShaker);
