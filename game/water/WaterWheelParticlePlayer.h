#pragma once
// The spray of one bucket of a water wheel: it plays while water flows into
// the wheel's section and the wheel's turn puts the bucket inside its arc.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace eng {
class ParticleSystem;
template <class T> class TypeBuilder;
}
class WaterSection;

class WaterWheelParticlePlayer : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<WaterWheelParticlePlayer>& t);

    eng::Ref<eng::ParticleSystem> target;
    eng::Ref<WaterSection> waterSection;
    float angleOffs = 0.0f;   // degrees
    int idx = 0;              // the bucket: each one is 22.5 degrees further round
    float angleRange = 0.0f;  // degrees of the arc
    eng::Ref<eng::Transform> wheel;

    // ---- action targets ----
    void PlayParticle();
    void StopParticle();

    // The wheel's turn in degrees, 0..360, read from its up vector.
    static float WheelAngle(const eng::Transform& wheel);
    bool playing() const { return _playing; }

    void Update() override;

private:
    bool _playing = false;
};
