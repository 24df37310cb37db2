#pragma once
// The two-statue puzzle: once the level enables it, the match actions run
// when both statues come to rest at the same angle.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng { template <class T> class TypeBuilder; }
class Rotatable;

class StatueLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<StatueLogic>& t);

    // ---- action targets ----
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    eng::Ref<Rotatable> statueA;
    eng::Ref<Rotatable> statueB;
    ActionSequence statueMatchActions;

private:
    // The actions run once as the statues come to match; they run again
    // only after the match was broken (or the puzzle switched off).
    bool _matched = false;
};
