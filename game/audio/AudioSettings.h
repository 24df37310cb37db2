#pragma once
// The player's music and sound switches (the process-wide flags of
// AudioMuteFlags), stored per player in the device settings store: loaded
// when the settings start, applied as the volumes of "Global/Music" and
// "Global/SFX", and stored (and the store saved, so the choice outlives a
// killed app) whenever the player flips one.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class UIToggleButton;

class AudioSettings : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AudioSettings>& t);

    eng::Ref<UIToggleButton> musicButton;
    eng::Ref<UIToggleButton> soundButton;
    eng::Ref<UIToggleButton> pcMusicButton;
    eng::Ref<UIToggleButton> pcSoundButton;

    // ---- action targets (UI data) ----
    void ToggleMuteMusic();
    // The music buttons show opposite states (musicButton is selected while
    // muted, pcMusicButton while on); both sound buttons are selected while on.
    void RefreshAudioButtons();

    void ToggleMuteSound();
    // Drop-down handlers: index 1 means muted.
    void OnMusicDropdownChanged(int value);
    void OnSoundDropdownChanged(int value);
    void UpdateMusicMuting();
    static void LoadKeys();
    static void SaveKeys();

    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void PostSoundVolume();

    bool _isOtherMusicPlaying = false; // nothing sets it
};
