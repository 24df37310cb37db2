#pragma once
// The UI's event dispatcher, as little of it as scenes need: a component
// whose enabled instances form a list; the first of them is the current one.
// It dispatches nothing yet (the game's UI takes its touches from the touch hub).
#include <vector>

#include "engine/scene/Behaviour.h"

namespace eng {

template <class T> class TypeBuilder;

class EventSystem : public Behaviour {
public:
    // The current dispatcher, or null when none is enabled.
    static EventSystem* current();

    ~EventSystem() override;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<EventSystem>& t);
};

} // namespace eng
