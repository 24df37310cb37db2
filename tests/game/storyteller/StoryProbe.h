#pragma once
// A test double the storyteller's sequences reach by name: an action target
// that counts its calls.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class StoryProbe : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<StoryProbe>& t);
    int marks = 0;
    void Mark() { ++marks; }
};
