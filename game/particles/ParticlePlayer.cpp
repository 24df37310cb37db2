/*
 * Drives one particle system either by action targets or by polling a water section. When a valid
 * section is set, Update has the last word: it undoes a PlayParticle or StopParticle that
 * disagrees with the inflow.
 */
#include "game/particles/ParticlePlayer.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/actions/TriggerAction.h"
#include "game/core/D.h"
#include "game/particles/WaterHooks.h"

void ParticlePlayer::Reflect(eng::TypeBuilder<ParticlePlayer>& t) {
    t.Base<eng::Behaviour>()
        .Field("target", &ParticlePlayer::target)
        .Field("waterSection", &ParticlePlayer::waterSection)
        .Target("PlayParticle", &ParticlePlayer::PlayParticle)
        .Target("StopParticle", &ParticlePlayer::StopParticle);
}

void ParticlePlayer::PlayParticle() {
    if (TriggerAction::FastForward()) return;
    if (eng::ParticleSystem* ps = target.get()) ps->Play();
}

void ParticlePlayer::StopParticle() {
    if (eng::ParticleSystem* ps = target.get()) ps->Stop();
}

// The reference is held as a Behaviour, so the cast looks for the interface on the actual
// component and gives null if it is absent.
IWaterInflow* ParticlePlayer::water() const { return dynamic_cast<IWaterInflow*>(waterSection.get()); }

void ParticlePlayer::Update() {
    if (!waterSection) return;
    IWaterInflow* section = water();
    if (!section) {
        if (!_reportedNotWater)
            D::Error("ParticlePlayer on", gameObject()->name(), ": its waterSection is not a water section", gameObject());
        // The flag limits the error to one report, since Update comes back here every frame.
        _reportedNotWater = true;
        return;
    }
    eng::ParticleSystem* ps = target.get();
    if (!ps) return;
    PlayWhile(*ps, section->hasInFlow());
}

void ParticlePlayer::PlayWhile(eng::ParticleSystem& ps, bool on) {
    // Acting only on a mismatch keeps a playing system from being restarted each frame.
    if (ps.isPlaying() && !on) ps.Stop();
    else if (!ps.isPlaying() && on) ps.Play();
}

ENG_REGISTER_TYPE(ParticlePlayer);
