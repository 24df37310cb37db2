#pragma once
// A crow.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: only the on-screen flag that the scene root writes every frame
// (true when the crow awakes); the crow's walking comes later.
class AIController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AIController>& t);

    void Awake() override { isOnScreen = true; }

    bool isOnScreen = true;
};
