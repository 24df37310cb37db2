#pragma once
// The hourglass: the finger turns it about its screen centre, and on release
// it settles upright or upside down. Landing upside down flips it back
// upright with its flip clip and toggles the island's period.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "game/pieces/Dragger.h"

namespace eng { class Animation; template <class T> class TypeBuilder; }
class TimeControl;

class HourglassRotator : public Dragger {
public:
    static void Reflect(eng::TypeBuilder<HourglassRotator>& t);

    float duration = 0.15f;
    float targetRotationZ = 0.0f;
    float velocityZ = 0.0f;
    eng::Ref<eng::Animation> anim;
    eng::Ref<TimeControl> timeControl;
    eng::Vector3 lastPosition{0.0f};

    // The rest angle a release at world z (degrees, 0..360) settles to:
    // the nearest multiple of 180, halves to even.
    static float SnapTarget(float z);

    eng::GameObject* targetObject() override;
    void Drag(eng::Vector3 position, eng::Vector3 delta) override;
    void Snap() override;
    eng::Routine PlayAnimation();

    void Awake() override;
    void Update() override;
};
