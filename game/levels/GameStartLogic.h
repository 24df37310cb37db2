#pragma once
// The start-up flow of the first scene.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

// Stand-in: SetupQuality does nothing yet; the display settings and the
// start-up flow come later.
class GameStartLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<GameStartLogic>& t);

    // Sets up the display settings once per process.
    static void SetupQuality();
};
