/*
 * Emits and moves particles for each registered system once a frame. A system joins the registry
 * in Awake and leaves it in its destructor; in between, StepAll passes the frame's time to Advance
 * for those active and enabled. Advance ages and moves the living particles, then works out what
 * the rate and bursts owe and hands the counts to Emit, which creates particles through EmitOne up
 * to the cap. Play, Stop and Pause only set the flags that Advance reads, and Simulate calls the
 * same Advance in small steps, so both ways share one set of rules.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/LiveList.h"
#include "engine/scene/World.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

void StepAll();

LiveList<ParticleSystem>& Registry() {
    // Built on first use, so static setup in other files cannot reach it too early.
    static LiveList<ParticleSystem> r(FramePhase::Animation, StepAll);
    return r;
}

const ResetRegistration s_reset(100, [] { Registry().Reset(); });

void StepAll() {
    // Walks a snapshot rather than the live list, and skips entries that are null.
    const auto snapshot = Registry().Snapshot();
    for (auto& p : snapshot) {
        if (!p || !p->isActiveAndEnabled()) continue;
        const float dt = p->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        p->Advance(dt * p->main.simulationSpeed);
    }
}

constexpr float kGravity = 9.81f;
constexpr float kSimulateStep = 1.0f / 60.0f;

float MeanAbs(Vector3 v) { return (std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z)) / 3.0f; }

} // namespace

ENG_REGISTER_ENUM(ParticleScalingMode, {{"Hierarchy", ParticleScalingMode::Hierarchy},
                                        {"Local", ParticleScalingMode::Local},
                                        {"Shape", ParticleScalingMode::Shape}});
ENG_REGISTER_ENUM(ParticleSimulationSpace,
                  {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
ENG_REGISTER_ENUM(ParticleShapeType, {{"Sphere", ParticleShapeType::Sphere}, {"Cone", ParticleShapeType::Cone}});
ENG_REGISTER_ENUM(ParticleStopBehavior, {{"StopEmittingAndClear", ParticleStopBehavior::StopEmittingAndClear},
                                         {"StopEmitting", ParticleStopBehavior::StopEmitting}});

float ParticleMinMax::Pick() const { return min == max ? min : Random::Range(min, max); }

void FieldCodec<ParticleMinMax>::Read(const Json& j, ParticleMinMax& v, LoadContext&) {
    if (j.is_number()) {
        v = ParticleMinMax(codec::Number(j));
        return;
    }
    // An array gives the two ends in order: [1, 2] reads as min 1, max 2.
    auto n = codec::Numbers(j, 2, 2);
    v = ParticleMinMax(n[0], n[1]);
}

Json FieldCodec<ParticleMinMax>::Write(const ParticleMinMax& v, SaveContext&) {
    // Equal ends are written as a plain number, which Read turns back into the same pair.
    if (v.min == v.max) return v.min;
    return codec::Numbers({v.min, v.max});
}

void ParticleMainModule::Reflect(TypeBuilder<ParticleMainModule>& t) {
    t.Field("duration", &ParticleMainModule::duration)
        .Field("looping", &ParticleMainModule::looping)
        .Field("startLifetime", &ParticleMainModule::startLifetime)
        .Field("startSpeed", &ParticleMainModule::startSpeed)
        .Field("startSize", &ParticleMainModule::startSize)
        .Field("startColor", &ParticleMainModule::startColor)
        .Field("maxParticles", &ParticleMainModule::maxParticles)
        .Field("simulationSpeed", &ParticleMainModule::simulationSpeed)
        .Field("playOnAwake", &ParticleMainModule::playOnAwake)
        .Field("gravityModifier", &ParticleMainModule::gravityModifier)
        .Field("scalingMode", &ParticleMainModule::scalingMode)
        .Field("simulationSpace", &ParticleMainModule::simulationSpace)
        .Field("useUnscaledTime", &ParticleMainModule::useUnscaledTime);
}

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleEmissionModule::Reflect(TypeBuilder<ParticleEmissionModule>& t) {
    t.Field("enabled", &ParticleEmissionModule::enabled)
        .Field("rateOverTime", &ParticleEmissionModule::rateOverTime)
        .Field("bursts", &ParticleEmissionModule::bursts);
}

void ParticleShapeModule::Reflect(TypeBuilder<ParticleShapeModule>& t) {
    t.Field("enabled", &ParticleShapeModule::enabled)
        .Field("shapeType", &ParticleShapeModule::shapeType)
        .Field("angle", &ParticleShapeModule::angle)
        .Field("radius", &ParticleShapeModule::radius);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Base<Behaviour>()
        .Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Target("Play", &ParticleSystem::Play)
        .Target("Clear", &ParticleSystem::Clear)
        .Target("StopEmittingAndClear", &ParticleSystem::StopEmittingAndClear);
}
ENG_REGISTER_TYPE(ParticleSystem);

ParticleSystem::~ParticleSystem() { Registry().Leave(this); }

void ParticleSystem::Awake() {
    // Joined once and kept while disabled; StepAll does the skipping.
    Registry().Join(this);
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(ParticleStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Play() {
    // Unpausing a system that was playing keeps its time, carry and particles. One paused while
    // not playing falls through and starts afresh.
    if (_paused) {
        _paused = false;
        if (_playing) return;
    }
    if (_playing) return;
    _playing = true;
    _emitting = true;
    // Only the clock and the emission carry restart; particles left from an earlier run live on.
    _time = 0;
    _emitCarry = 0;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    // Clearing _paused as well means a later Play starts a new cycle instead of resuming.
    _playing = false;
    _emitting = false;
    _paused = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Pause() { _paused = true; }

float ParticleSystem::scaleFactor() const {
    switch (main.scalingMode) {
    case ParticleScalingMode::Hierarchy: return MeanAbs(transform()->lossyScale());
    case ParticleScalingMode::Local: return MeanAbs(transform()->localScale());
    case ParticleScalingMode::Shape: break;
    }
    return 1.0f;
}

namespace {
// No more than the cap has room for, so a huge count costs nothing.
int Room(int count, int maxParticles, std::size_t live) {
    // With a cap of 100 and 80 living, a count of 50 becomes 20. A negative cap counts as 0, and a
    // negative count comes back negative, so the callers' loops do not run.
    return std::min(count, std::max(0, maxParticles - static_cast<int>(live)));
}
} // namespace

void ParticleSystem::Emit(int count) {
    count = Room(count, main.maxParticles, _particles.size());
    for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
    count = Room(count, main.maxParticles, _particles.size());
    for (int i = 0; i < count; ++i) EmitOne(&params);
}

// Random draws come in a fixed order: shape, lifetime, speed, size. Changing that order, or
// skipping a draw, changes what a seeded run produces.
void ParticleSystem::EmitOne(const ParticleEmitParams* params) {
    if (static_cast<int>(_particles.size()) >= std::max(0, main.maxParticles)) return;
    const float scale = scaleFactor();
    // Start point and heading in the system's own space.
    Vector3 offset(0.0f), direction = math::Forward();
    if (shape.enabled) {
        if (shape.shapeType == ParticleShapeType::Sphere) {
            direction = Random::OnUnitSphere();
            // The distance is drawn evenly along the radius, so starts gather toward the centre.
            offset = direction * (shape.radius * Random::Value());
        } else {
            const Vector2 disc = Random::InsideUnitCircle();
            // The clamp keeps the tangent finite and the cone opening forward. At 25 degrees
            // spread is about 0.47, so a particle from the rim heads along (0.47, 0, 1)
            // normalized, 25 degrees off the axis, while one from the centre goes straight ahead.
            const float spread = std::tan(math::Clamp(shape.angle, 0.0f, 89.0f) * math::Deg2Rad);
            offset = Vector3(disc.x, disc.y, 0.0f) * shape.radius;
            direction = math::Normalized(Vector3(disc.x * spread, disc.y * spread, 1.0f));
        }
    }
    Particle p;
    p.lifetime = main.startLifetime.Pick();
    const float speed = main.startSpeed.Pick() * scale;
    p.size = main.startSize.Pick() * scale;
    p.color = main.startColor;
    // The shape's offset shrinks and grows with the same factor as speed and size, a single
    // number, so uneven scale does not stretch the shape.
    offset *= scale;
    // World particles take the transform's position and rotation once, here, and do not follow it
    // later. Local ones stay relative to the system.
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->position() + math::Rotate(t->rotation(), offset);
        p.velocity = math::Rotate(t->rotation(), direction) * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    // Overrides come last and are taken as given: no scale or rotation is applied to them, and the
    // draws they replace have already been made.
    if (params) {
        if (params->position) p.position = *params->position;
        if (params->velocity) p.velocity = *params->velocity;
        if (params->startSize) p.size = *params->startSize;
        if (params->startLifetime) p.lifetime = *params->startLifetime;
        if (params->startColor) p.color = *params->startColor;
    }
    _particles.push_back(p);
}

void ParticleSystem::Advance(float dt) {
    // A step of zero or less does nothing at all, so a stopped clock or a negative simulationSpeed
    // neither ages particles nor emits.
    if (_paused || dt <= 0) return;
    // Living particles age and move; those whose age reaches their lifetime go.
    Vector3 gravity = Vector3(0.0f, -kGravity * main.gravityModifier, 0.0f);
    // Gravity points down in the world, while local velocities are in the system's axes, so it is
    // turned back by the system's rotation.
    if (main.simulationSpace == ParticleSimulationSpace::Local && gravity != Vector3(0.0f))
        gravity = math::Rotate(math::Inverse(transform()->rotation()), gravity);
    std::erase_if(_particles, [&](Particle& p) {
        p.age += dt;
        // Age is tested before moving: with a lifetime of 1 and steps of 0.25, a particle goes on
        // the fourth step after its birth. Velocity is updated first, so the position uses the new
        // speed.
        if (p.age >= p.lifetime) return true;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        return false;
    });

    if (_emitting) {
        // The floor keeps the division and the fmod below from meeting a zero duration.
        const float duration = std::max(main.duration, 0.0001f);
        const float from = _time;
        float to = _time + dt;
        // The last step is cut at the duration so the rate is not paid beyond it. _emitting drops
        // before the bursts are checked, which lets one placed exactly at the end fire.
        if (!main.looping && to >= duration) {
            to = duration;
            _emitting = false;
        }
        if (emission.enabled) {
            // The fraction is carried between steps: at 10 a second and steps of 0.25, 2.5 are
            // due, 2 are emitted and 0.5 stays, so the next step gives 3. What the cap refuses is
            // not carried.
            _emitCarry += std::max(0.0f, emission.rateOverTime) * (to - from);
            // A rate from the data may ask for more than an int can count: the
            // cap takes what it can and nothing is carried beyond that.
            const float whole = std::floor(_emitCarry);
            int due = 0;
            // The limit is 2^31, the first float too large for an int; casting it or more would be
            // undefined.
            if (whole < 2147483648.0f) {
                due = whole > 0.0f ? static_cast<int>(whole) : 0;
                _emitCarry -= static_cast<float>(due);
            } else {
                due = std::numeric_limits<int>::max();
                _emitCarry = 0.0f;
            }
            Emit(due);
            // Bursts at their time in every cycle passed: [from, to), and the
            // end itself when the duration runs out.
            for (const ParticleBurst& b : emission.bursts) {
                if (b.time < 0 || b.time > duration) continue;
                // k counts cycles, starting one early to allow for rounding. With duration 5 and a
                // step from 4.9 to 5.1, a burst at 0 has first = 1: k = 0 gives 0, before the
                // step; k = 1 gives 5 and fires; k = 2 gives 10 and ends the loop.
                const double first = std::ceil((static_cast<double>(from) - b.time) / duration);
                for (double k = std::max(0.0, first - 1);; k += 1) {
                    const float when = static_cast<float>(b.time + k * duration);
                    if (!main.looping && k > 0) break;
                    const bool inside = when >= from && (when < to || (!_emitting && when == to));
                    // While emitting, a burst exactly at the step's end is left for the next step,
                    // which begins there, so it fires once.
                    if (when > to || (when == to && _emitting)) break;
                    if (inside) Emit(b.count);
                }
            }
        }
        // Looping keeps the overshoot: 5.1 in a cycle of 5 becomes 0.1.
        _time = main.looping ? std::fmod(to, duration) : to;
    }
    // Emission may end well before the last particle does; only when both are over does a system
    // without looping stop playing.
    if (_playing && !_emitting && !main.looping && _particles.empty()) _playing = false;
}

void ParticleSystem::Simulate(float t, bool restart) {
    if (restart) {
        Clear();
        _playing = _emitting = true;
        _time = 0;
        _emitCarry = 0;
    }
    // Advance ignores a paused system, so the pause is lifted for the run and set again after it.
    _paused = false;
    float left = std::max(0.0f, t);
    while (left > 0) {
        // Short steps keep the result close to normal play: 0.04 seconds runs as two steps of 1/60
        // and a rest of about 0.007.
        const float step = std::min(left, kSimulateStep);
        Advance(step);
        left -= step;
    }
    _paused = true;
}

} // namespace eng
