#pragma once
// Places in a sequence for a debugger to stop at; both targets do nothing.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class DebugActionSequence : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DebugActionSequence>& t);

    void BreakHere() {}
    void DebugLog() {}
};
