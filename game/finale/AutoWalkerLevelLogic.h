#pragma once
// The auto-walker puzzle: walkers driven by the crow controller must reach
// their goal brushes while the switch lets them walk. Each solved stage stops
// them and runs that stage's player-path sequence, which moves the level on
// to the next stage. Brushes lowered below the ground plane leave the graph.
#include <set>
#include <vector>

#include "engine/core/Ref.h"
#include "game/actions/ActionSequence.h"
#include "game/triggers/TriggerItem.h"

namespace eng { template <class T> class TypeBuilder; }
class AIController;
class NavBrushComponent;
class TriggerAllCrows;

class AutoWalkerLevelLogic : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<AutoWalkerLevelLogic>& t);

    eng::Ref<AIController> walkerIntroA, walkerA;
    eng::Ref<AIController> walker2A, walker2B, walker3A, walker3B, walker4A, walker4B;
    ActionSequence ActivatePlayerPath1, ActivatePlayerPath2, ActivatePlayerPath3, ActivatePlayerPath4,
        ActivatePlayerPath5;
    eng::Ref<TriggerAllCrows> triggerButton;
    bool complete = false;
    int stage = -1;
    std::vector<eng::Ref<NavBrushComponent>> allBrushes;

    // ---- action targets; each finishes at once ----
    void ActivateStage0() { stage = 0; }
    void ActivateStage1() { stage = 1; }
    void ActivateStage2() { stage = 2; }
    void ActivateStage3() { stage = 3; }
    void ActivateStage4() { stage = 4; }
    void TriggerPlayerPath1() { StartPlayerPath(ActivatePlayerPath1); }
    void TriggerPlayerPath2() { StartPlayerPath(ActivatePlayerPath2); }
    void TriggerPlayerPath3() { StartPlayerPath(ActivatePlayerPath3); }
    void TriggerPlayerPath4() { StartPlayerPath(ActivatePlayerPath4); }
    void TriggerPlayerPath5();

    // Whether the walker stands on the first brush of its goal list.
    bool AtGoal(const AIController* walker);
    // Whether the switch lets the walkers walk.
    bool Released() const;

    void Start() override;
    void Update() override;

private:
    void StartPlayerPath(ActionSequence& path);
    void CheckStages();
    void CullBrushes();
    std::set<const AIController*> _reportedNoGoal;
};
