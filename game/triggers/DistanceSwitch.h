#pragma once
// Runs onActions or offActions once when told to: on when forced, when its
// two targets are close enough, or when its proximity trigger has fired.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng {
class Transform;
template <class T> class TypeBuilder;
}
class ProximityTrigger;

class DistanceSwitch : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DistanceSwitch>& t);

    eng::Ref<eng::Transform> targetA;
    eng::Ref<eng::Transform> targetB;
    // World units; a distance equal to it counts as close.
    float distanceTheshold = 0.2f;
    eng::Ref<ProximityTrigger> proximityTrigger;
    bool forceOn = false;
    ActionSequence onActions;
    ActionSequence offActions;
    static inline const std::string s_iconTexture = "GizmoDistanceSwitch";

    // ---- action targets ----
    void ForceOn() { forceOn = true; }
    void ForceOff() { forceOn = false; }
    void DoTrigger();

    // Whether DoTrigger would run onActions now.
    bool IsOn() const;
};
