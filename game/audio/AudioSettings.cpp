/*
 * Keeps the mute flags in memory, their stored keys and the volumes sent to the audio system in
 * step. Start loads the flags and posts both volumes; a toggle flips its flag, posts the volume,
 * then writes and saves the keys. The drop-down handlers go through the toggles and so share that
 * path. A toggle leaves the buttons alone; they change when RefreshAudioButtons is called.
 */
#include "game/audio/AudioSettings.h"

#include "engine/audio/AudioEvents.h"
#include "engine/scene/Reflect.h"
#include "game/audio/SceneAudio.h"
#include "game/levels/AudioMuteFlags.h"
#include "game/levels/UserDataController.h"
#include "game/scene/GameScene.h"
#include "game/widgets/UIToggleButton.h"

void AudioSettings::Reflect(eng::TypeBuilder<AudioSettings>& t) {
    t.Base<eng::Behaviour>()
        .Field("musicButton", &AudioSettings::musicButton)
        .Field("soundButton", &AudioSettings::soundButton)
        .Field("pcMusicButton", &AudioSettings::pcMusicButton)
        .Field("pcSoundButton", &AudioSettings::pcSoundButton)
        .Target("ToggleMuteMusic", &AudioSettings::ToggleMuteMusic)
        .Target("RefreshAudioButtons", &AudioSettings::RefreshAudioButtons);
}

void AudioSettings::LoadKeys() {
    // A key that was never stored reads as 0, so a new player starts unmuted; a stored value other
    // than 1 counts as unmuted too.
    AudioMuteFlags::musicMuted = UserDataController::GetUserLocalPrefsInt(AudioMuteFlags::musicMutedKey, 0) == 1;
    AudioMuteFlags::soundMuted = UserDataController::GetUserLocalPrefsInt(AudioMuteFlags::soundMutedKey, 0) == 1;
}

void AudioSettings::SaveKeys() {
    UserDataController::SetUserLocalPrefsInt(AudioMuteFlags::musicMutedKey, AudioMuteFlags::musicMuted ? 1 : 0);
    UserDataController::SetUserLocalPrefsInt(AudioMuteFlags::soundMutedKey, AudioMuteFlags::soundMuted ? 1 : 0);
}

void AudioSettings::UpdateMusicMuting() {
    // The conditional binds more loosely than ||, so either reason for silence gives volume 0.
    if (eng::AudioEvents::HasAudioManager())
        eng::AudioEvents::PostVolume("Global/Music", AudioMuteFlags::musicMuted || _isOtherMusicPlaying ? 0.0f : 1.0f);
}

void AudioSettings::PostSoundVolume() {
    if (eng::AudioEvents::HasAudioManager())
        eng::AudioEvents::PostVolume("Global/SFX", AudioMuteFlags::soundMuted ? 0.0f : 1.0f);
}

void AudioSettings::ToggleMuteMusic() {
    AudioMuteFlags::musicMuted = !AudioMuteFlags::musicMuted;
    UpdateMusicMuting();
    SaveKeys();
    // Written through at once: a choice kept only in memory is lost when the app is killed.
    UserDataController::SaveLocalPrefs();
    // Unmuting also asks for the ambience to play, after the volume has been posted; without a
    // scene root or SceneAudio only the volume changes.
    if (!AudioMuteFlags::musicMuted)
        if (GameScene* root = GameScene::instance())
            if (auto* audio = root->GetComponent<SceneAudio>()) audio->PlayAmbience();
}

void AudioSettings::ToggleMuteSound() {
    AudioMuteFlags::soundMuted = !AudioMuteFlags::soundMuted;
    PostSoundVolume();
    SaveKeys();
    UserDataController::SaveLocalPrefs();
}

void AudioSettings::RefreshAudioButtons() {
    if (musicButton) musicButton->SetSelected(AudioMuteFlags::musicMuted);
    if (pcMusicButton) pcMusicButton->SetSelected(!AudioMuteFlags::musicMuted);
    if (soundButton) soundButton->SetSelected(!AudioMuteFlags::soundMuted);
    if (pcSoundButton) pcSoundButton->SetSelected(!AudioMuteFlags::soundMuted);
}

void AudioSettings::OnMusicDropdownChanged(int value) {
    // A toggle flips whatever is there, so it must run only when the choice differs from the flag:
    // index 1 while muted does nothing, index 0 while muted unmutes.
    if (AudioMuteFlags::musicMuted != (value == 1)) ToggleMuteMusic();
}

void AudioSettings::OnSoundDropdownChanged(int value) {
    if (AudioMuteFlags::soundMuted != (value == 1)) ToggleMuteSound();
}

void AudioSettings::Start() {
    _isOtherMusicPlaying = false;
    // The flags come first, since both volumes are worked out from them.
    LoadKeys();
    UpdateMusicMuting();
    PostSoundVolume();
}

// The argument is ignored, so the music volume is posted again on pausing and on resuming alike.
void AudioSettings::OnApplicationPause(bool) {
    _isOtherMusicPlaying = false;
    UpdateMusicMuting();
}

ENG_REGISTER_TYPE(AudioSettings);
