#pragma once
// Starts a row of clip players out of phase: each one's "IntroPlants_Wiggle"
// begins at its world x times staggerAmount seconds.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Animation; template <class T> class TypeBuilder; }

class AnimationStagger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AnimationStagger>& t);
    std::vector<eng::Ref<eng::Animation>> anis;
    float staggerAmount = 0.1f;
    void Start() override;
};
