/*
 * Registers the component's type and exposes eventName by name, on top of what Behaviour reflects.
 */
#include "engine/audio/AudioEventListener.h"

#include "engine/scene/Reflect.h"

namespace eng {

void AudioEventListener::Reflect(TypeBuilder<AudioEventListener>& t) {
    t.Base<Behaviour>().Field("eventName", &AudioEventListener::eventName);
}
ENG_REGISTER_TYPE(AudioEventListener);

} // namespace eng
