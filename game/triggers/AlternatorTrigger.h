#pragma once
// A proximity trigger that runs one of two sequences, chosen by use_actions_B
// when it fires; its own `actions` are not run. Every firing starts a further
// run of the chosen sequence beside any run still going.
#include "game/triggers/ProximityTrigger.h"

class AlternatorTrigger : public ProximityTrigger {
public:
    static void Reflect(eng::TypeBuilder<AlternatorTrigger>& t);

    bool use_actions_B = false;
    ActionSequence actions_A;
    ActionSequence actions_B;

    void Trigger() override;

    // ---- action targets ----
    void Use_A() { use_actions_B = false; }
    void Use_B() { use_actions_B = true; }
};
