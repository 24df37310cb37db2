/*
 * Guards calls to the audio events behind a check for an audio manager, and supplies a signed
 * angle difference.
 */
#include "game/levelscripts/LevelAudio.h"

#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/math/Math.h"

namespace levelaudio {

void Post(const std::string& event, const eng::GameObject* on) {
    if (eng::AudioEvents::HasAudioManager()) eng::AudioEvents::Post(event, eng::AudioAction::Play, on);
}

void StopAll(const std::string& event, const eng::GameObject* on) {
    if (eng::AudioEvents::HasAudioManager()) eng::AudioEvents::Post(event, eng::AudioAction::StopAll, on);
}

void Set(const std::string& event, const char* parameter, float value, const eng::GameObject* on) {
    if (eng::AudioEvents::HasAudioManager())
        eng::AudioEvents::SetParameter(eng::EventParameterName(event, parameter), value, on);
}

// Returns to minus from by the shorter way: 350 to 10 gives 20, 10 to 350 gives 340 and so -20,
// and exactly 180 stays positive.
float SignedAngleTo(float from, float to) {
    const float a = eng::math::Repeat(to - from, 360.0f);
    return a > 180.0f ? a - 360.0f : a;
}

} // namespace levelaudio
