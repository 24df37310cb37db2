/*
 * Asks whether an event is active before posting its stop: StopAll asks across all objects and
 * posts on none, Stop asks and posts for one object.
 */
#include "game/audio/AudioStops.h"

#include "engine/audio/AudioEvents.h"

namespace AudioStops {

void StopAll(const std::string& name) {
    if (eng::AudioEvents::HasAudioManager() && eng::AudioEvents::IsActiveAnywhere(name))
        eng::AudioEvents::Post(name, eng::AudioAction::StopAll, nullptr);
}

void Stop(const std::string& name, const eng::GameObject* obj) {
    if (eng::AudioEvents::HasAudioManager() && eng::AudioEvents::IsActive(name, obj))
        eng::AudioEvents::Post(name, eng::AudioAction::Stop, obj);
}

} // namespace AudioStops
