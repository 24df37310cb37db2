/*
 * Plays one of two referenced particle systems on request. The two calls are independent: neither
 * stops the other's effect, no order is needed between them, and an unset reference is skipped.
 */
#include "game/particles/ParticleCollection.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Reflect.h"

void ParticleCollection::Reflect(eng::TypeBuilder<ParticleCollection>& t) {
    t.Base<eng::Behaviour>()
        .Field("startParticle", &ParticleCollection::startParticle)
        .Field("endParticle", &ParticleCollection::endParticle);
}

void ParticleCollection::PlayStartParticle() {
    if (eng::ParticleSystem* ps = startParticle.get()) ps->Play();
}

void ParticleCollection::PlayEndParticle() {
    if (eng::ParticleSystem* ps = endParticle.get()) ps->Play();
}

ENG_REGISTER_TYPE(ParticleCollection);
