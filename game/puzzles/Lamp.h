#pragma once
// Switches an object between its lit and unlit forms.
#include "engine/core/Ref.h"
#include "game/triggers/TriggerItem.h"

namespace eng { class GameObject; class ParticleSystem; }

class Lamp : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<Lamp>& t);

    bool lit = false;
    eng::Ref<eng::GameObject> onObject;
    eng::Ref<eng::GameObject> offObject;
    eng::Ref<eng::ParticleSystem> particle;

    void TurnOn();
    void TurnOff();
};
