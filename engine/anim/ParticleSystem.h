#pragma once
// A simple particle emitter: particles with position, velocity, age,
// lifetime, size and colour, emitted over time, in bursts or by hand, and
// simulated once a frame in the world's animation phase so counts and
// lifetimes are real (a particle is gone once its age reaches its
// lifetime). Chance comes from eng::Random, so a seeded run repeats.
// Registered as "ParticleSystem"; level data gives
//   "main": {"duration": 5, "looping": true, "startLifetime": 2, "startSpeed": [1, 2],
//            "startSize": 0.5, "startColor": [1, 1, 1, 1], "maxParticles": 100,
//            "simulationSpeed": 1, "playOnAwake": true, "gravityModifier": 0,
//            "scalingMode": "Local", "simulationSpace": "Local", "useUnscaledTime": false},
//   "emission": {"enabled": true, "rateOverTime": 10, "bursts": [{"time": 0, "count": 5}]},
//   "shape": {"enabled": true, "shapeType": "Cone", "angle": 25, "radius": 1}
// where a number of the form [a, b] is picked at random between a and b for
// each particle.
//
// A step of dt seconds (scaled or unscaled frame time x simulationSpeed)
// first ages and moves the living particles (gravity pulls along world -y,
// 9.81 x gravityModifier), then emits what the step is due: rateOverTime per
// second while emitting and the bursts whose times it passed. New particles
// start at age 0.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"

namespace eng {

template <class T> class TypeBuilder;

// A constant, or a random pick in [min, max] for each particle.
struct ParticleMinMax {
    float min = 0, max = 0;
    ParticleMinMax() = default;
    ParticleMinMax(float constant) : min(constant), max(constant) {}
    ParticleMinMax(float a, float b) : min(a), max(b) {}
    // Draws from eng::Random only when the two ends differ.
    float Pick() const;
    friend bool operator==(const ParticleMinMax&, const ParticleMinMax&) = default;
};

template <>
struct FieldCodec<ParticleMinMax> {
    static void Read(const Json& j, ParticleMinMax& v, LoadContext&);
    static Json Write(const ParticleMinMax& v, SaveContext&);
};

// What the transform's scale does to particles: Hierarchy takes the whole
// world scale, Local the system's own local scale, Shape none (size and
// speed stay as set). The factor is the mean of the scale's absolute
// components.
enum class ParticleScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };
// Where particle positions live: the system's local space or the world.
enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleShapeType { Sphere = 0, Cone = 4 };
enum class ParticleStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleMainModule {
    float duration = 5;
    bool looping = true;
    ParticleMinMax startLifetime{5};
    ParticleMinMax startSpeed{5};
    ParticleMinMax startSize{1};
    Color startColor = Color::White();
    int maxParticles = 1000;
    float simulationSpeed = 1;
    bool playOnAwake = true;
    float gravityModifier = 0;
    ParticleScalingMode scalingMode = ParticleScalingMode::Local;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    static void Reflect(TypeBuilder<ParticleMainModule>& t);
};

struct ParticleBurst {
    float time = 0; // seconds into each cycle of the duration
    int count = 0;
    static void Reflect(TypeBuilder<ParticleBurst>& t);
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10; // particles a second
    std::vector<ParticleBurst> bursts;
    static void Reflect(TypeBuilder<ParticleEmissionModule>& t);
};

// Where particles start and where they head: a sphere of `radius` outward in
// every direction, or a cone along the local +z from a disc of `radius`
// opening by `angle` degrees. Without a shape: from the centre along +z.
struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float angle = 25;
    float radius = 1;
    static void Reflect(TypeBuilder<ParticleShapeModule>& t);
};

struct Particle {
    Vector3 position{0.0f}; // in the simulation space
    Vector3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::White();
    float remainingLifetime() const { return lifetime - age; }
};

// Values that replace the system's own for particles emitted by hand.
struct ParticleEmitParams {
    std::optional<Vector3> position; // in the simulation space
    std::optional<Vector3> velocity;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color> startColor;
};

class ParticleSystem : public Behaviour {
public:
    static void Reflect(TypeBuilder<ParticleSystem>& t);
    ~ParticleSystem() override;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;

    void Awake() override;
    // Plays when playOnAwake; deactivation stops and clears.
    void OnEnable() override;
    void OnDisable() override;

    // Starts emitting from the start of the duration (a paused system goes on
    // where it was).
    void Play();
    // Stops emitting; StopEmitting lets the living particles run out.
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void StopEmittingAndClear() { Stop(ParticleStopBehavior::StopEmittingAndClear); }
    // Removes every living particle.
    void Clear();
    // Holds the simulation where it is until Play.
    void Pause();
    // Emits at once, up to maxParticles, with the start values and shape.
    void Emit(int count);
    void Emit(const ParticleEmitParams& params, int count);
    // Runs t seconds of simulation now (in steps of at most 1/60 s), from a
    // fresh start with restart, then holds it paused.
    void Simulate(float t, bool restart = true);

    // Playing from Play until Stop, or, without looping, until the duration
    // is over and the last particle has gone.
    bool isPlaying() const { return _playing && !_paused; }
    bool isEmitting() const { return _emitting && !_paused; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && !_paused && _particles.empty(); }
    // Emitting, or particles still living.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle of the duration.
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }
    float scaleFactor() const;

    // One simulation step of dt seconds (already scaled); the world's
    // animation phase calls it with the frame's time x simulationSpeed.
    void Advance(float dt);

private:
    void EmitOne(const ParticleEmitParams* params);

    std::vector<Particle> _particles;
    float _time = 0;
    float _emitCarry = 0;
    bool _playing = false;
    bool _emitting = false;
    bool _paused = false;
};

} // namespace eng
