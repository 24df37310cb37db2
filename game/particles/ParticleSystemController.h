#pragma once
// Plays the effect on its own object from level data.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class ParticleSystemController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ParticleSystemController>& t);
    // Action target.
    void StartSequence();
};
