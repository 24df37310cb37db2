#pragma once
// Starts and stops an effect from level data, or, given a water section,
// keeps it playing exactly while the section has inflow.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class ParticleSystem; template <class T> class TypeBuilder; }
class IWaterInflow;

class ParticlePlayer : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ParticlePlayer>& t);

    eng::Ref<eng::ParticleSystem> target;
    // A water section (any component with inflow); optional.
    eng::Ref<eng::Behaviour> waterSection;

    // ---- action targets ----
    // Not during a checkpoint restore: a restored level starts quiet.
    void PlayParticle();
    void StopParticle();

    // Plays the system while `on` and stops it otherwise, touching it only
    // when that changes.
    static void PlayWhile(eng::ParticleSystem& ps, bool on);

    void Update() override;

private:
    IWaterInflow* water() const;
    bool _reportedNotWater = false;
};
