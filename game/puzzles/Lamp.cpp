/*
 * Switches a lamp on or off for level actions, keeping the flag, the two objects and the particle
 * effect in step. Each reference is optional and skipped when unset; changing lit alone shows
 * nothing.
 */
#include "game/puzzles/Lamp.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

void Lamp::Reflect(eng::TypeBuilder<Lamp>& t) {
    t.Base<TriggerItem>()
        .Field("lit", &Lamp::lit)
        .Field("onObject", &Lamp::onObject)
        .Field("offObject", &Lamp::offObject)
        .Field("particle", &Lamp::particle)
        .Target("TurnOn", &Lamp::TurnOn)
        .Target("TurnOff", &Lamp::TurnOff);
}

void Lamp::TurnOn() {
    lit = true;
    if (onObject) onObject->SetActive(true);
    if (offObject) offObject->SetActive(false);
    if (particle) particle->Play();
}

void Lamp::TurnOff() {
    lit = false;
    if (onObject) onObject->SetActive(false);
    if (offObject) offObject->SetActive(true);
    if (particle) particle->Stop();
}

ENG_REGISTER_TYPE(Lamp);
