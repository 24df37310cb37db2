/*
 * Restarts its particle systems together, skipping empty references.
 */
#include "game/timeperiod/Splash.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Reflect.h"

void Splash::Reflect(eng::TypeBuilder<Splash>& t) {
    t.Base<eng::Behaviour>().Field("particleSystems", &Splash::particleSystems);
}

void Splash::Play() {
    for (const auto& ps : particleSystems) {
        if (!ps) continue;
        ps->Stop();
        // Removes particles left from the previous use, since the same splash is moved and played
        // again.
        ps->Clear();
        ps->Play();
    }
}

ENG_REGISTER_TYPE(Splash);
