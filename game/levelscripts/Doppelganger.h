#pragma once
// The heroine's double between the stacked day and night worlds: on a change
// the double stays where she stood and she drops onto the ground of the
// other world straight below (or above) her.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/levelscripts/DayNightControl.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }

class Doppelganger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Doppelganger>& t);

    // Only this layer (10) carries the ground of both worlds.
    static constexpr int kGroundLayerMask = 1024;
    static constexpr float kRayLength = 1000.0f;

    eng::Ref<eng::Transform> player;
    eng::Ref<eng::Transform> doppel;
    float rayCastSourceUpper = 0.0f; // world height the ground is searched from by day
    float rayCastSourceLower = 0.0f; // and by night
    float rayCastSourceCurrent = 0.0f;

    void Flip(DayNightControl::TimePeriod period);

    void Start() override { rayCastSourceCurrent = rayCastSourceLower; }
};
