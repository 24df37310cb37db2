#pragma once
// A sting, once per scene, when the rotator comes to rest exactly half a turn
// round (any whole number of turns on) after the bridge has been lowered.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class Rotatable;

class PenroseStingLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PenroseStingLogic>& t);

    eng::Ref<Rotatable> penroseRotator;
    bool bridgeLowered = false;
    bool stingPlayed = false;
    std::string stingEvent;

    // ---- action target ----
    void BridgeLowered() { bridgeLowered = true; }

    void Update() override;
};
