#pragma once
// Where the player hears the scene from: the sound back end places the ear
// at this object. Level data: {"type": "AudioListener"}.
#include "engine/scene/Behaviour.h"

namespace eng {

template <class T> class TypeBuilder;

class AudioListener : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioListener>& t);
};

} // namespace eng
