/*
 * Turns the parent's height into a slice index and emits particles from random points of that
 * slice. Awake fixes the reference height, Start takes the sea's dimensions, and Update picks a
 * slice, then a point, and emits on every FramesPerEmmision-th frame. Missing slices, points or
 * particle system just mean no particle that frame.
 */
#include "game/particles/ParticleSystemScaler.h"

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/core/D.h"
#include "game/particles/WaterHooks.h"

void EmissionSlice::Reflect(eng::TypeBuilder<EmissionSlice>& t) { t.Field("positions", &EmissionSlice::positions); }
void SubData::Reflect(eng::TypeBuilder<SubData>& t) { t.Field("Positons", &SubData::Positons); }
void EmissionData::Reflect(eng::TypeBuilder<EmissionData>& t) { t.Field("subData", &EmissionData::subData); }

void ParticleSystemScaler::Reflect(eng::TypeBuilder<ParticleSystemScaler>& t) {
    t.Base<eng::Behaviour>()
        .Field("sourceText", &ParticleSystemScaler::sourceText)
        .Field("waterMeshGenerator", &ParticleSystemScaler::waterMeshGenerator)
        .Field("_worldWidth", &ParticleSystemScaler::_worldWidth)
        .Field("_worldHeight", &ParticleSystemScaler::_worldHeight)
        .Field("_startHeight", &ParticleSystemScaler::_startHeight)
        .Field("minSize", &ParticleSystemScaler::minSize)
        .Field("maxSize", &ParticleSystemScaler::maxSize)
        .Field("lifetime", &ParticleSystemScaler::lifetime)
        .Field("slices", &ParticleSystemScaler::slices)
        .Field("FramesPerEmmision", &ParticleSystemScaler::FramesPerEmmision);
}

int ParticleSystemScaler::SliceIndex(float y, float startHeight, float depth) {
    // The negated test also catches a depth that is not a number, which would pass a plain depth
    // <= 0 check.
    if (!(depth > 0.0f) || !std::isfinite(depth)) return 0;
    // With a start height of 2 and a depth of 10, y = 7 gives 5 * 255 / 10 = 127.5, so slice 127.
    const float s = std::floor((y - startHeight) * 255.0f / depth);
    // Clamped as a float first, so a huge or non-number rise never reaches the int.
    if (!(s > 0.0f)) return 0;
    if (s >= 255.0f) return 255;
    return static_cast<int>(s);
}

void ParticleSystemScaler::BuildEmissionPoints() { D::Error("ENABLE_EMISSION_POINT_BUILDING not defined"); }

// This replaces any height loaded from data, and must run before the first Update, which measures
// the rise from it.
void ParticleSystemScaler::Awake() { _startHeight = transform()->position().y; }

void ParticleSystemScaler::Start() {
    // With no generator set, the width and height loaded from data stay in force.
    if (auto* sea = dynamic_cast<ISeaHeightMap*>(waterMeshGenerator.get())) {
        _worldWidth = sea->seaWidth();
        _worldHeight = sea->heightMapDepth();
    } else if (waterMeshGenerator) {
        D::Error("ParticleSystemScaler on", gameObject()->name(), ": its waterMeshGenerator is not a sea mesh", gameObject());
    }
}

void ParticleSystemScaler::Update() {
    if (!(_worldHeight > 0.0f) && !_reportedNoDepth) {
        _reportedNoDepth = true;
        D::Error("ParticleSystemScaler on", gameObject()->name(),
                 ": the sea has no height-map depth; the spray stays on the lowest slice", gameObject());
    }
    const eng::Transform* parent = transform()->parent();
    // The rise is read from the parent when there is one, although Awake measured this object's
    // own height.
    const float y = (parent ? parent : transform())->position().y;
    const int slice = SliceIndex(y, _startHeight, _worldHeight);
    // Data may hold fewer slices than SliceIndex can return, so the index is checked before use.
    if (slices.empty() || slice >= static_cast<int>(slices.size())) return;
    const std::vector<eng::Vector3>& points = slices[static_cast<std::size_t>(slice)].positions;
    if (points.empty()) return; // nothing prepared at this height
    // The upper bound has to be exclusive, as the size itself is no valid index. The draw happens
    // even on frames that emit nothing, so it still advances the random sequence.
    const eng::Vector3 point = points[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(points.size())))];

    int every = FramesPerEmmision;
    if (every <= 0) {
        if (!_reportedFrames)
            D::Error("ParticleSystemScaler on", gameObject()->name(), ": FramesPerEmmision", every,
                     "is not a positive count; it emits every frame", gameObject());
        _reportedFrames = true;
        // Only the local copy is corrected; it keeps the modulo below from dividing by zero.
        every = 1;
    }
    // With a count of 3, frames 0, 3 and 6 emit; objects with equal counts emit on the same
    // frames.
    if (eng::Time::frameCount() % every != 0) return;
    auto* ps = GetComponent<eng::ParticleSystem>();
    if (!ps) return;
    eng::ParticleEmitParams p;
    p.position = point;
    if (ps->main.simulationSpace == eng::ParticleSimulationSpace::Local) {
        // The points are world points; a local system keeps positions in its own frame.
        const eng::Transform* t = transform();
        // The offset from the object is taken first and then turned back by its rotation; scale is
        // not divided out.
        p.position = eng::math::Rotate(eng::math::Inverse(t->rotation()), point - t->position());
    }
    // Each particle drifts up to 0.4 sideways on x and z and rises at 1 to 1.5.
    const float vx = eng::Random::Range(-0.4f, 0.4f);
    const float vy = eng::Random::Range(1.0f, 1.5f);
    const float vz = eng::Random::Range(-0.4f, 0.4f);
    p.velocity = eng::Vector3(vx, vy, vz);
    p.startSize = eng::Random::Range(minSize, maxSize);
    p.startLifetime = lifetime;
    p.startColor = eng::Color(1, 1, 1, 1);
    ps->Emit(p, 1);
}

ENG_REGISTER_TYPE(ParticleSystemScaler);
