#pragma once
// An interpolation value that rises to 1 or falls to 0 linearly over
// snapDuration seconds of game time.
#include "engine/routine/Routine.h"
#include "game/movers/Interpolation.h"

class AutoInterp : public Interpolation {
public:
    static void Reflect(eng::TypeBuilder<AutoInterp>& t);

    float _snapStartTime = 0.0f;
    bool snapping = false;
    bool reverting = false;
    float snapDuration = 2.0f;

    void Interp();
    void ReverseInterp();
    eng::Routine DoInterp();
    eng::Routine DoReverseInterp();
    float GetNormalizedAmount(float startTime) const;

    void Update() override;
};
