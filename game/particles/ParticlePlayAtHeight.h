#pragma once
// Plays an effect each time its object crosses a world height, in either
// direction.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class ParticleSystem; template <class T> class TypeBuilder; }

class ParticlePlayAtHeight : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ParticlePlayAtHeight>& t);

    bool newState = false;
    bool above = false;
    float targetHeight = 0.0f;
    eng::Ref<eng::ParticleSystem> ps;

    void Start() override;
    void Update() override;
};
