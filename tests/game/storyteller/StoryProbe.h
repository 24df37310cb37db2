#pragma once
// Test doubles the storyteller reaches by name: an action target that counts
// its calls, and a text that records what it was told to show.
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

class TextProbe : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TextProbe>& t);
    std::vector<std::string> shown;
    void SetText(const std::string& text) { shown.push_back(text); }
};
