#pragma once
// Base of every trigger: level scripts and pieces override Trigger to act
// when their condition is met.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class TriggerItem : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TriggerItem>& t);

    // ---- virtual operations, in slot order ----
    virtual void Trigger() {}
};
