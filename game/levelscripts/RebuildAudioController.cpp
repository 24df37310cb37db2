/*
 * Treats the altar sounds as a stack held in one count, where the count is also the number of the
 * top layer's event. The fade is split over three methods joined by _fading: StartAltarFade sets
 * it, Update advances the value and RunAltarFade waits for the flag to clear. Every event goes to
 * the object cached in Start.
 */
#include "game/levelscripts/RebuildAudioController.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerAction.h"
#include "game/levelscripts/LevelAudio.h"
#include "game/scene/GameScene.h"

namespace {
// Shorter fades than this complete in their first frame.
constexpr float kInstantFade = 0.01f;
}

void RebuildAudioController::Reflect(eng::TypeBuilder<RebuildAudioController>& t) {
    t.Base<eng::Behaviour>()
        .Field("_altarEvent", &RebuildAudioController::_altarEvent)
        .Field("fadeTargetValue", &RebuildAudioController::fadeTargetValue)
        .Field("fadeDuration", &RebuildAudioController::fadeDuration)
        .Target("ActivateAltar", &RebuildAudioController::ActivateAltar)
        .Target("DeactivateAltar", &RebuildAudioController::DeactivateAltar)
        .Target("StartAltarFade", &RebuildAudioController::StartAltarFade)
        .Target("RunAltarFade", &RebuildAudioController::RunAltarFade);
}

void RebuildAudioController::Start() {
    if (GameScene* root = GameScene::instance()) _sceneAudioObject = root->gameObject();
}

void RebuildAudioController::ActivateAltar() {
    if (_altarsActivated >= kAltars) return;
    // Counting up before posting makes the event numbers run from 1 to 4.
    ++_altarsActivated;
    levelaudio::Post(AltarEvent(_altarsActivated), _sceneAudioObject.get());
}

void RebuildAudioController::DeactivateAltar() {
    if (_altarsActivated < 1) return;
    // Stopping comes before counting down because the count names the top layer: at 3, event 3
    // stops and 2 layers remain.
    levelaudio::StopAll(AltarEvent(_altarsActivated), _sceneAudioObject.get());
    --_altarsActivated;
}

void RebuildAudioController::StartAltarFade() {
    // No fade begins during a fast-forward, so RunAltarFade ends without waiting unless an earlier
    // fade is still running.
    if (TriggerAction::FastForward()) return;
    // Starting from the current value keeps a fade begun midway through another from jumping.
    _from = _fadeValue;
    _startTime = eng::Time::time();
    _fading = true;
}

eng::Routine RebuildAudioController::RunAltarFade() {
    StartAltarFade();
    while (_fading) co_yield eng::NextFrame{};
}

void RebuildAudioController::KillAudio() {
    _fading = false;
    for (int n = 1; n <= kAltars; ++n) levelaudio::StopAll(AltarEvent(n), _sceneAudioObject.get());
}

void RebuildAudioController::Update() {
    if (!_fading) return;
    // Two seconds into a 4 second fade t is 0.5, so a fade from 0 to 1 stands at 0.5. Very short
    // and zero durations give 1 at once, which also avoids dividing by zero.
    const float t = fadeDuration > kInstantFade ? (eng::Time::time() - _startTime) / fadeDuration : 1.0f;
    _fadeValue = std::clamp(_from + (fadeTargetValue - _from) * std::clamp(t, 0.0f, 1.0f), 0.0f, 1.0f);
    if (t >= 1.0f) KillAudio();
    for (int n = 1; n <= kAltars; ++n) levelaudio::Set(AltarEvent(n), "Fade", _fadeValue, _sceneAudioObject.get());
}

ENG_REGISTER_TYPE(RebuildAudioController);
