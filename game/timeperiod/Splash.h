#pragma once
// One pooled splash on the sea: its particle systems replayed from empty.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class ParticleSystem; template <class T> class TypeBuilder; }

class Splash : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Splash>& t);

    std::vector<eng::Ref<eng::ParticleSystem>> particleSystems;

    void Play();
};
