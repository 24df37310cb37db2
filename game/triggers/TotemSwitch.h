#pragma once
// Runs onActions when the totem stands on one of its brushes, else offActions.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng { template <class T> class TypeBuilder; }
class NavBrushComponent;
class TotemPole;

class TotemSwitch : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TotemSwitch>& t);

    eng::Ref<TotemPole> totem;
    std::vector<eng::Ref<NavBrushComponent>> brushes;
    ActionSequence onActions;
    ActionSequence offActions;
    static inline const std::string s_iconTexture = "GizmoDistanceSwitch";

    // Action target.
    void DoTrigger();
    bool IsOn() const;
};
