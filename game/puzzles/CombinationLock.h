#pragma once
// Fires its actions once, when every rotating piece stands within one degree
// of its solution angle (the difference wraps round 360).
#include <vector>

#include "engine/core/Ref.h"
#include "game/actions/ActionSequence.h"
#include "game/triggers/TriggerItem.h"

class Rotatable;

class CombinationLock : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<CombinationLock>& t);

    std::vector<eng::Ref<Rotatable>> rotators;
    std::vector<float> solution;
    bool solved = false;
    ActionSequence actions;

    // The signed angle from `from` to `to`, in (-180, 180].
    static float SignedAngle(float from, float to);

    void Start() override;
    void Update() override;
};
