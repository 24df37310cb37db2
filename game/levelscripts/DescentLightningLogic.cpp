/*
 * Repeats a level-written action sequence of flashes and waits, and copies the flash strength to
 * the water. LateUpdate starts the sequence when none is running; its steps call back into
 * LightningStrike, LightningWait and ThunderWait, and FinishedSequence clears _isRunning so that a
 * later LateUpdate can start it again. A sequence that leaves out FinishedSequence therefore plays
 * once.
 */
#include "game/levelscripts/DescentLightningLogic.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Random.h"
#include "game/actions/TriggerAction.h"
#include "game/movers/Interpolation.h"

void DescentLightningLogic::Reflect(eng::TypeBuilder<DescentLightningLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("isEnabled", &DescentLightningLogic::isEnabled)
        .Field("minLightningWaitTime", &DescentLightningLogic::minLightningWaitTime)
        .Field("maxLightningWaitTime", &DescentLightningLogic::maxLightningWaitTime)
        .Field("minThunderWaitTime", &DescentLightningLogic::minThunderWaitTime)
        .Field("maxThunderWaitTime", &DescentLightningLogic::maxThunderWaitTime)
        .Field("lightningAnimation", &DescentLightningLogic::lightningAnimation)
        .Field("interp", &DescentLightningLogic::interp)
        .Field("lightningMat", &DescentLightningLogic::lightningMat)
        .Field("waterRenderer", &DescentLightningLogic::waterRenderer)
        .Field("actions", &DescentLightningLogic::actions)
        .Target("Enable", &DescentLightningLogic::Enable)
        .Target("Disable", &DescentLightningLogic::Disable)
        .Target("FinishedSequence", &DescentLightningLogic::FinishedSequence)
        .Target("LightningStrike", &DescentLightningLogic::LightningStrike)
        .Target("LightningWait", &DescentLightningLogic::LightningWait)
        .Target("ThunderWait", &DescentLightningLogic::ThunderWait);
}

void DescentLightningLogic::Start() {
    // The blender that reads it must not change the material other scenes share.
    if (lightningMat) lightningMat = std::make_shared<eng::Material>(*lightningMat);
    _isRunning = false;
}

// The strength is written even while the loop is disabled, so a flash still dying away reaches the
// water.
void DescentLightningLogic::LateUpdate() {
    if (waterRenderer && interp)
        if (auto water = waterRenderer->material()) water->SetFloat("_Lightning", interp->interpAmount);
    if (!_isRunning && isEnabled) {
        // Raised before the routine starts, so if the sequence reached FinishedSequence at once,
        // the cleared flag would not be overwritten.
        _isRunning = true;
        StartRoutine(actions.DoSequence());
    }
}

// Plays the flash and holds the sequence for the clip's length; fast-forward still plays it but
// skips that wait. When disabled it yields a single frame, so a sequence already under way runs on
// to its end instead of stalling.
eng::Routine DescentLightningLogic::LightningStrike() {
    if (isEnabled && lightningAnimation) {
        lightningAnimation->Play();
        const eng::AnimationClip* clip = lightningAnimation->clip.get();
        if (clip && !TriggerAction::FastForward()) co_yield eng::Seconds{clip->length()};
    }
    co_yield eng::NextFrame{};
}

// Draws a new random delay for each call: 2 and 5 give a wait between 2 and 5 seconds, then one
// more frame. The bounds are passed by value, so changing the fields during a wait does not alter
// it, and isEnabled is read just once, before the wait.
eng::Routine DescentLightningLogic::WaitBetween(float min, float max) {
    if (isEnabled && !TriggerAction::FastForward()) co_yield eng::Seconds{eng::Random::Range(min, max)};
    co_yield eng::NextFrame{};
}

eng::Routine DescentLightningLogic::LightningWait() { return WaitBetween(minLightningWaitTime, maxLightningWaitTime); }

eng::Routine DescentLightningLogic::ThunderWait() { return WaitBetween(minThunderWaitTime, maxThunderWaitTime); }

ENG_REGISTER_TYPE(DescentLightningLogic);
