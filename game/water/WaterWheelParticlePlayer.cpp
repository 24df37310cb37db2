/*
 * Each frame Update turns the wheel's up vector into an angle, tests it against this bucket's arc
 * and combines that with the section's inflow. The result drives the spray and is kept for
 * playing(). PlayParticle and StopParticle act on the spray directly, and the next full Update
 * applies its own decision again.
 */
#include "game/water/WaterWheelParticlePlayer.h"

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Reflect.h"
#include "game/particles/ParticlePlayer.h"
#include "game/water/WaterSection.h"

void WaterWheelParticlePlayer::Reflect(eng::TypeBuilder<WaterWheelParticlePlayer>& t) {
    t.Base<eng::Behaviour>()
        .Field("target", &WaterWheelParticlePlayer::target)
        .Field("waterSection", &WaterWheelParticlePlayer::waterSection)
        .Field("angleOffs", &WaterWheelParticlePlayer::angleOffs)
        .Field("idx", &WaterWheelParticlePlayer::idx)
        .Field("angleRange", &WaterWheelParticlePlayer::angleRange)
        .Field("wheel", &WaterWheelParticlePlayer::wheel)
        .Target("PlayParticle", &WaterWheelParticlePlayer::PlayParticle)
        .Target("StopParticle", &WaterWheelParticlePlayer::StopParticle);
}

void WaterWheelParticlePlayer::PlayParticle() {
    if (target) target->Play();
}

void WaterWheelParticlePlayer::StopParticle() {
    if (target) target->Stop();
}

float WaterWheelParticlePlayer::WheelAngle(const eng::Transform& wheel) {
    const eng::Vector3 up = wheel.up();
    // A rounding step past 1 would make asin NaN and the spray never play.
    float w = std::asin(eng::math::Clamp(-up.x, -1.0f, 1.0f)) * eng::math::Rad2Deg;
    // asin covers just -90 to 90, so the sign of up.y picks the half of the turn: up (-1, 0) gives
    // 90, (0, -1) gives 180, and (1, 0) gives -90, which the next line makes 270.
    if (eng::math::Dot(up, eng::math::Up()) < 0.0f) w = 180.0f - w;
    if (w < 0.0f) w += 360.0f;
    return w;
}

void WaterWheelParticlePlayer::Update() {
    WaterSection* section = waterSection.get();
    if (!section || !wheel) return;
    const bool inflow = section->hasInFlow();
    const float w = WheelAngle(*wheel);
    // With angleOffs 90 and idx 2 the arc starts at 45; an angleRange of 30 ends it at 75. Both
    // ends are excluded, so a range of 0 never plays.
    const float o = angleOffs - 22.5f * static_cast<float>(idx);
    const bool inside = eng::math::DeltaAngle(w, o) < 0.0f && eng::math::DeltaAngle(w, o + angleRange) > 0.0f;
    const bool on = inside && inflow;
    if (eng::ParticleSystem* spray = target.get()) ParticlePlayer::PlayWhile(*spray, on);
    _playing = on;
}

ENG_REGISTER_TYPE(WaterWheelParticlePlayer);
