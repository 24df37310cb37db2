/*
 * Exposes two particle system references to reflection and has no behaviour of its own.
 */
#include "game/particles/ParticleSplasher.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Reflect.h"

void ParticleSplasher::Reflect(eng::TypeBuilder<ParticleSplasher>& t) {
    t.Base<eng::Behaviour>()
        .Field("sourceSystem", &ParticleSplasher::sourceSystem)
        .Field("targetSystem", &ParticleSplasher::targetSystem);
}

ENG_REGISTER_TYPE(ParticleSplasher);
