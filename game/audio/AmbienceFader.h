#pragma once
// Fades the level's soundscape out from level data: the scene root's
// ambience and everything that stops with it.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class AmbienceFader : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AmbienceFader>& t);

    // ---- action target ----
    void FadeOut();
};
