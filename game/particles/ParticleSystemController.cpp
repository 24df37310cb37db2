/*
 * Looks up the particle system on its own object at each call and plays it, doing nothing when
 * there is none.
 */
#include "game/particles/ParticleSystemController.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

void ParticleSystemController::Reflect(eng::TypeBuilder<ParticleSystemController>& t) {
    t.Base<eng::Behaviour>().Target("StartSequence", &ParticleSystemController::StartSequence);
}

void ParticleSystemController::StartSequence() {
    if (auto* ps = GetComponent<eng::ParticleSystem>()) ps->Play();
}

ENG_REGISTER_TYPE(ParticleSystemController);
