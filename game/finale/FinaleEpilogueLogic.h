#pragma once
// The finale's epilogue: the heroine rides the great bird into the sky while
// the crows fly around her.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Animation;
class ParticleSystem;
class Transform;
}

class FinaleEpilogueLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FinaleEpilogueLogic>& t);
    eng::Ref<eng::Transform> thunderbird;
    eng::Ref<eng::Transform> flyingContainer;
    eng::Ref<eng::ParticleSystem> skyParticles;
    eng::Ref<eng::Transform> crowContainer;
    std::vector<eng::Ref<eng::Animation>> _crowAnims;

    // ---- action targets; each finishes at once ----
    void SetQuennaPositionToThunderbird();
    void MoveThunderbirdToFlyingPosition();

    void Start() override;
};
