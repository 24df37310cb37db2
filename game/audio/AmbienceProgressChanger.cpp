/*
 * Moves one static progress value in a straight line from where it stands to targetValue and sends
 * it to the ambience event on the scene root. Start finds the event and the root,
 * StartAmbienceFade records the starting point, and Update does the moving. RunAmbienceFade starts
 * a fade and waits until Update ends it.
 */
#include "game/audio/AmbienceProgressChanger.h"

#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerAction.h"
#include "game/audio/SceneAudio.h"
#include "game/scene/GameScene.h"

void AmbienceProgressChanger::Reflect(eng::TypeBuilder<AmbienceProgressChanger>& t) {
    t.Base<eng::Behaviour>()
        .Field("targetValue", &AmbienceProgressChanger::targetValue)
        .Field("duration", &AmbienceProgressChanger::duration)
        .Target("StartAmbienceFade", &AmbienceProgressChanger::StartAmbienceFade)
        .Target("RunAmbienceFade", &AmbienceProgressChanger::RunAmbienceFade);
}

void AmbienceProgressChanger::Start() {
    if (GameScene* root = GameScene::instance()) {
        _sceneAudioObject = root->gameObject();
        if (auto* audio = root->GetComponent<SceneAudio>()) _ambientEvent = audio->ambientEvent;
    }
}

void AmbienceProgressChanger::PushValue() {
    if (eng::AudioEvents::HasAudioManager())
        eng::SetEventParameter(_ambientEvent, "level_progress", ambienceProgressValue, _sceneAudioObject.get());
}

void AmbienceProgressChanger::StartAmbienceFade() {
    // The value jumps to its end, and clearing _fading keeps a fade under way from overwriting it
    // and lets RunAmbienceFade end without waiting a frame.
    if (TriggerAction::FastForward()) {
        _fading = false;
        ambienceProgressValue = targetValue;
        PushValue();
        return;
    }
    _from = ambienceProgressValue;
    _startTime = eng::Time::time();
    _fading = true;
}

eng::Routine AmbienceProgressChanger::RunAmbienceFade() {
    StartAmbienceFade();
    while (_fading) co_yield eng::NextFrame{};
}

void AmbienceProgressChanger::Update() {
    if (!_fading) return;
    // A very short duration finishes in one update, which also avoids dividing by zero. From 0.2
    // to 1 over 4 seconds, one second in gives a = 0.25 and a value of 0.2 + 0.8 * 0.25 = 0.4.
    const float a = duration <= 0.01f ? 1.0f : (eng::Time::time() - _startTime) / duration;
    ambienceProgressValue = eng::math::Clamp01(_from + (targetValue - _from) * eng::math::Clamp01(a));
    if (a >= 1.0f) _fading = false;
    PushValue();
}

ENG_REGISTER_TYPE(AmbienceProgressChanger);
