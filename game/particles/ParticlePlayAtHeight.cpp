/*
 * Compares the object's world height with a threshold each frame and plays the effect when the
 * answer changes.
 */
#include "game/particles/ParticlePlayAtHeight.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void ParticlePlayAtHeight::Reflect(eng::TypeBuilder<ParticlePlayAtHeight>& t) {
    t.Base<eng::Behaviour>()
        .Field("newState", &ParticlePlayAtHeight::newState)
        .Field("above", &ParticlePlayAtHeight::above)
        .Field("targetHeight", &ParticlePlayAtHeight::targetHeight)
        .Field("ps", &ParticlePlayAtHeight::ps);
}

// Recording the starting side keeps the first Update from playing merely because the object begins
// above the height.
void ParticlePlayAtHeight::Start() { above = transform()->position().y > targetHeight; }

void ParticlePlayAtHeight::Update() {
    // Exactly at the height counts as not above: with targetHeight 2, moving from 2.0 to 2.1
    // plays.
    newState = transform()->position().y > targetHeight;
    if (newState != above)
        if (eng::ParticleSystem* system = ps.get()) system->Play();
    above = newState;
}

ENG_REGISTER_TYPE(ParticlePlayAtHeight);
