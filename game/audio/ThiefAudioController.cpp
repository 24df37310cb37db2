/*
 * Starts and stops the level's sound layers by event name, posting them on the scene root's object
 * that Start looks up. The flags _clicksStarted and _melodyStarted decide which layers
 * PushParameter sends the progress value to. LateUpdate sends it every frame, and the start
 * methods send it once more right after posting, so a new layer has its value from the outset.
 * Steam has no flag and receives no progress.
 */
#include "game/audio/ThiefAudioController.h"

#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/scene/DelayedCalls.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/audio/AmbienceProgressChanger.h"
#include "game/audio/AudioStops.h"
#include "game/scene/GameScene.h"

using eng::AudioEvents;

void ThiefAudioController::Reflect(eng::TypeBuilder<ThiefAudioController>& t) {
    t.Base<eng::Behaviour>()
        .Target("StartSteam", &ThiefAudioController::StartSteam)
        .Target("EndSteam", &ThiefAudioController::EndSteam)
        .Target("StartClicks", &ThiefAudioController::StartClicks)
        .Target("StopClicks", &ThiefAudioController::StopClicks)
        .Target("StartMelody", &ThiefAudioController::StartMelody)
        .Target("StopMelody", &ThiefAudioController::StopMelody)
        .Target("StartOnCheckpoint", &ThiefAudioController::StartOnCheckpoint)
        .Target("PlayMelody", &ThiefAudioController::PlayMelody);
}

void ThiefAudioController::Start() {
    // Posts made before this has run, or in a scene without a GameScene, carry a null object.
    if (GameScene* root = GameScene::instance()) _sceneAudioObject = root->gameObject();
}

void ThiefAudioController::Post(const std::string& name) {
    if (AudioEvents::HasAudioManager()) AudioEvents::Post(name, eng::AudioAction::Play, _sceneAudioObject.get());
}

void ThiefAudioController::PushParameter() {
    if (!AudioEvents::HasAudioManager()) return;
    const float progress = AmbienceProgressChanger::ambienceProgressValue;
    if (_clicksStarted) eng::SetEventParameter(clicksEvent, "level_progress", progress, _sceneAudioObject.get());
    // Melody and accompaniment are started and stopped together, so one flag serves both.
    if (_melodyStarted) {
        eng::SetEventParameter(melodyEvent, "level_progress", progress, _sceneAudioObject.get());
        eng::SetEventParameter(accompanimentEvent, "level_progress", progress, _sceneAudioObject.get());
    }
}

void ThiefAudioController::StartSteam() {
    Post(steamStartEvent);
    Post(steamLoopEvent);
}

void ThiefAudioController::EndSteam() {
    Post(steamEndEvent);
    AudioStops::StopAll(steamLoopEvent);
}

void ThiefAudioController::StartClicks() {
    _clicksStarted = true;
    Post(clicksEvent);
    PushParameter();
}

// The flag drops first, so the push here and those in later frames leave the clicks out; a melody
// still playing gets its value as usual.
void ThiefAudioController::StopClicks() {
    _clicksStarted = false;
    PushParameter();
    AudioStops::StopAll(clicksEvent);
}

void ThiefAudioController::PlayMelody() {
    _melodyStarted = true;
    Post(melodyEvent);
    Post(accompanimentEvent);
    PushParameter();
}

void ThiefAudioController::StopMelody() {
    _melodyStarted = false;
    PushParameter();
    AudioStops::StopAll(melodyEvent);
    AudioStops::StopAll(accompanimentEvent);
}

void ThiefAudioController::StartOnCheckpoint() {
    // Equal delays bring the clicks and the melody in together. The strings must match the names
    // listed in Reflect.
    eng::DelayedCalls::Invoke(*this, "StartClicks", 1.5f);
    eng::DelayedCalls::Invoke(*this, "PlayMelody", 1.5f);
}

void ThiefAudioController::KillAudio() {
    for (const std::string* name : {&clicksEvent, &melodyEvent, &accompanimentEvent, &steamLoopEvent})
        AudioStops::StopAll(*name);
    // With both flags down, LateUpdate stops addressing events that no longer play.
    _clicksStarted = false;
    _melodyStarted = false;
}

ENG_REGISTER_TYPE(ThiefAudioController);
