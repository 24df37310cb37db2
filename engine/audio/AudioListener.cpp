/*
 * Registers a Behaviour that adds no fields or callbacks of its own.
 */
#include "engine/audio/AudioListener.h"

#include "engine/scene/Reflect.h"

namespace eng {

void AudioListener::Reflect(TypeBuilder<AudioListener>& t) { t.Base<Behaviour>(); }
ENG_REGISTER_TYPE(AudioListener);

} // namespace eng
