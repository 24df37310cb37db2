#pragma once
// The cube interior: the main stairs, the stair pillar and the exit never
// turn together; the main stairs follow where the heroine stands, and two
// sets of stair brushes swap as the main stairs open and close.
#include <vector>

#include "engine/core/Ref.h"
#include "game/actions/ActionSequence.h"
#include "game/triggers/TriggerItem.h"

namespace eng { template <class T> class TypeBuilder; }
class CharacterLocomotion;
class NavBrushComponent;
class Rotatable;

class InsideCubeControlLogic : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<InsideCubeControlLogic>& t);
    eng::Ref<Rotatable> rotExit, rotMainStairs, rotStairPillar;
    eng::Ref<CharacterLocomotion> player;
    std::vector<eng::Ref<NavBrushComponent>> MainStairNavNodes;
    std::vector<eng::Ref<NavBrushComponent>> MainStairOccludedNavNodes;
    ActionSequence closeCubeSequence;
    bool MainStairsOpen = true;
    int test = 42;

    // The main stairs count as open above this angle (degrees).
    static constexpr float kOpenAngle = 1.0f;

    void Trigger() override;
    // Action target: runs the trigger.
    void DoTrigger() { Trigger(); }

    void Update() override;
};
