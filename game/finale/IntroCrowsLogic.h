#pragma once
// A crow of the intro that walks off to close a door when it does not like
// the path: when the heroine set off the path trigger, or the crow's rotator
// is at its maximum, while the crow stands on its idle brush.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class ParticleSystem;
}
class AIController;
class AxisDragger;
class NavBrushComponent;
class Rotatable;

class IntroCrowsLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<IntroCrowsLogic>& t);
    eng::Ref<AIController> crowAI;
    eng::Ref<NavBrushComponent> doorCloseTriggerTarget;
    eng::Ref<NavBrushComponent> idlePositionTarget;
    eng::Ref<Rotatable> crowRotator;
    eng::Ref<AxisDragger> blockingDragger;
    eng::Ref<eng::ParticleSystem> alertParticle;
    bool quennaHasTriggeredPath = false;

    // Seconds between the alert and the walk.
    static constexpr float kAlertDelay = 0.5f;

    // ---- action targets ----
    void QuennaHasTriggeredPath() { quennaHasTriggeredPath = true; }
    void CrowHasTriggeredPath() { quennaHasTriggeredPath = false; }
    void WalkCrowToIdle();
    void ResetCrow();
    eng::Routine WalkCrowToTrigger();

    bool CrowDislikesPath() const;
};
