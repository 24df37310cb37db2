#pragma once
// Shakes its object sideways: a sine of fixed frequency under an envelope
// (full for a burst or until ended, then a smooth fade), or a stun clip.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"

namespace eng {
template <class T> class TypeBuilder;
class Animation;
class AnimationClip;
}

class CameraShaker : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CameraShaker>& t);

    // Whether a checkpoint restore is fast-forwarding the level's actions;
    // the action layer installs it. Unset, never.
    static std::function<bool()>& isFastForwarding();

    float _shaketimer = 100.0f;
    float maxShakeTime = 0.5f;
    float noiseShakeMagnitude = 3.0f;
    float shakeFrequency = 100.0f / 9.0f;
    float shakeDecay = 2.0f;
    bool _allowProceduralShake = true;
    bool forceShake = false;
    eng::Asset<eng::AnimationClip> stunAnimation;

    // The envelope at the current timer: 1 in a burst or forced, then a smoothstep fade.
    float Amplitude() const;

    // ---- action targets; each finishes at once ----
    void StartShake();
    void EndShake();
    void ActivateShake();
    void StunShake();

    void EnableProceduralShake() { _allowProceduralShake = true; }
    void DebugToggleShake();
    void DebugActivateShake() { ActivateShake(); }

    void Update() override;

private:
    static bool fastForwarding();
    eng::Ref<eng::Animation> _animation;
};
