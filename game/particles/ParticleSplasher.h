#pragma once
// Holds a source and a target effect for level data; it does nothing itself.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class ParticleSystem; template <class T> class TypeBuilder; }

class ParticleSplasher : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ParticleSplasher>& t);
    eng::Ref<eng::ParticleSystem> sourceSystem;
    eng::Ref<eng::ParticleSystem> targetSystem;
};
