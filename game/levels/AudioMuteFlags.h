#pragma once
// The process-wide music and sound mute switches, as held in memory. They sit
// this low because the UI's buttons (which play no press sound while sound is
// muted) and a new game (which clears both) need them as well as the audio
// settings, which load them from the per-player keys below when they start
// and store them when the player flips one.
//
// Clearing them for a new game stores nothing: the player's stored choice is
// what the audio settings read again when they next start.
class AudioMuteFlags {
public:
    static inline bool musicMuted = false;
    static inline bool soundMuted = false;

    // Per-player integers of the device settings store: 1 muted, 0 or absent on.
    static constexpr const char* musicMutedKey = "musicMutedKey";
    static constexpr const char* soundMutedKey = "soundMutedKey";
};
