#pragma once
// A pair of effects of one object: one for the start of a move and one for
// its end (the staggered mover plays them on its followers).
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class ParticleSystem; template <class T> class TypeBuilder; }

class ParticleCollection : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ParticleCollection>& t);

    eng::Ref<eng::ParticleSystem> startParticle;
    eng::Ref<eng::ParticleSystem> endParticle;

    // Each plays its system when it is set.
    void PlayStartParticle();
    void PlayEndParticle();
};
