#pragma once
// A component that stands for one audio event on its object: the middleware
// plays an event through the listeners registered for it
// (AudioEventList::AddListener). Level data gives {"eventName": "..."}; code
// may fill the name in before registering.
#include <string>

#include "engine/scene/Behaviour.h"

namespace eng {

template <class T> class TypeBuilder;

class AudioEventListener : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioEventListener>& t);

    std::string eventName;
};

} // namespace eng
