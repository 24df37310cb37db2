#pragma once
// The finale's spiral pillar, turned to one of four set angles.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class AutoRotator;

class FinaleSpiralLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FinaleSpiralLogic>& t);
    eng::Ref<AutoRotator> pillarRotator;

    // ---- action targets: the rotator's move to 90, 180, 360 or 0 degrees ----
    eng::Routine Trigger0() { return TurnTo(90.0f); }
    eng::Routine Trigger1() { return TurnTo(180.0f); }
    eng::Routine Trigger2() { return TurnTo(360.0f); }
    eng::Routine TriggerBase() { return TurnTo(0.0f); }

private:
    eng::Routine TurnTo(float angle);
};
