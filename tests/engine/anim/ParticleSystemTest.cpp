/*
 * Drives a ParticleSystem through whole world frames and checks how many particles live, how they
 * move and which play states hold. A test usually takes an idle system from MakeSystem, changes a
 * few module values, starts it with Emit or Play, steps time with Frames and then reads the
 * particles back. Frame times are 0.25 or 0.5 s, which floats add without rounding, so lifetimes
 * and emission counts fall on exact frames.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

// A system that starts idle, emits nothing by itself and sends particles
// straight along +z.
ParticleSystem* MakeSystem(const char* name = "Sparks") {
    GameObject* go = GameObject::Create(name);
    // The object stays inactive while it is set up, because activating it is what starts a system
    // whose playOnAwake is still on.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    // The tests below work out their numbers from lifetime 1 and speed 2 unless they set their
    // own.
    ps->main.startLifetime = 1;
    ps->main.startSpeed = 2;
    ps->emission.rateOverTime = 0;
    ps->shape.enabled = false;
    go->SetActive(true);
    return ps;
}

void Frames(int n, float dt) { World::Get().RunFrames(n, dt); }

} // namespace

TEST(Particles, EmittedParticlesLiveExactlyTheirLifetime) {
    // The cap on a frame's time is raised so that the half-second frames below count in full.
    Time::SetMaximumDeltaTime(10);
    ParticleSystem* ps = MakeSystem();
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(1, 0.5f);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_NEAR(ps->particles()[0].position.z, 1.0f, 1e-5); // speed 2 for half a second
    Frames(1, 0.5f);
    EXPECT_EQ(ps->particleCount(), 0); // age reached the lifetime
    EXPECT_FALSE(ps->IsAlive());
}

TEST(Particles, EmitParamsOverrideTheStartValues) {
    ParticleSystem* ps = MakeSystem();
    ParticleEmitParams shortLived;
    shortLived.startLifetime = 0.5f;
    shortLived.velocity = Vector3(0, 4, 0);
    shortLived.startColor = Color(1, 0, 0, 1);
    ps->Emit(shortLived, 2);
    ParticleEmitParams longLived;
    longLived.startLifetime = 1.5f;
    longLived.startSize = 3;
    ps->Emit(longLived, 1);
    EXPECT_EQ(ps->particles()[0].color, Color(1, 0, 0, 1));
    Frames(1, 0.25f);
    EXPECT_NEAR(ps->particles()[0].position.y, 1.0f, 1e-5);
    // Four frames make one second in total. The two short-lived particles ended at 0.5 s, so index
    // 0 is now the long-lived one, with 1.5 - 1 = 0.5 s left.
    Frames(3, 0.25f);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_FLOAT_EQ(ps->particles()[0].size, 3);
    EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime(), 0.5f);
}

TEST(Particles, RateOverTimeAndTheCap) {
    ParticleSystem* ps = MakeSystem();
    // A lifetime of 100 keeps particles from expiring, so the count shows emission alone.
    ps->main.startLifetime = 100;
    ps->emission.rateOverTime = 4;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    // 4 per second times 0.25 s gives one particle a frame.
    Frames(4, 0.25f);
    EXPECT_EQ(ps->particleCount(), 4);
    ps->main.maxParticles = 6;
    // Eight more frames would bring the count to 12, but it stops at the cap of 6.
    Frames(8, 0.25f);
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST(Particles, ARateBeyondAnyCountFillsToTheCapAndGoesOn) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 100;
    ps->main.maxParticles = 50;
    ps->emission.rateOverTime = 1e30f; // more particles a frame than an int can count
    ps->Play();
    Frames(1, 0.25f);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Emit(std::numeric_limits<int>::max()); // returns at once once the cap is reached
    // Raising the cap gives room for ten more, which shows that the huge rate has not upset the
    // emission state.
    ps->main.maxParticles = 60;
    Frames(1, 0.25f);
    EXPECT_EQ(ps->particleCount(), 60);
    // Infinity times the frame time is still infinity, so only the cap can bound this frame's
    // count.
    ps->emission.rateOverTime = std::numeric_limits<float>::infinity();
    Frames(1, 0.25f);
    EXPECT_EQ(ps->particleCount(), 60);
    EXPECT_TRUE(ps->isEmitting());
}

TEST(Particles, StopLetsParticlesRunOutAndClearRemovesThem) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 4;
    ps->Play();
    // One particle appears at 0.25 s and one at 0.5 s, each with age 0 at the end of its first
    // frame. At 1.25 s the first is a full second old and goes; the second follows at 1.5 s.
    Frames(2, 0.25f);
    ASSERT_EQ(ps->particleCount(), 2);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Frames(3, 0.25f);
    EXPECT_EQ(ps->particleCount(), 1); // no new ones; the first has lived its second
    EXPECT_TRUE(ps->IsAlive());
    Frames(1, 0.25f);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Frames(2, 0.25f);
    // No frame runs before the next check, so the particles have to go within the call itself.
    ps->StopEmittingAndClear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST(Particles, WithoutLoopingEmissionEndsWithTheDurationAndPlayingWithTheLastParticle) {
    ParticleSystem* ps = MakeSystem();
    ps->main.looping = false;
    ps->main.duration = 1;
    ps->emission.rateOverTime = 4;
    ps->Play();
    // Six frames reach 1.5 s. Particles were made at 0.25, 0.5, 0.75 and 1 s, and the first two
    // have lived their second by now. Emission ended at 1 s, yet the system counts as playing
    // until the last particle goes at 2 s.
    Frames(6, 0.25f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 2); // four made, two already gone
    Frames(2, 0.25f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(Particles, BurstsFireOncePerCycle) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 100;
    ps->main.duration = 1;
    // Each burst is a time within the cycle and a count. One cycle gives 3 + 1 = 4, so two cycles
    // give 8; a third start at t = 2 firing early would make it 11.
    ps->emission.bursts = {{0, 3}, {0.5f, 1}};
    ps->Play();
    Frames(1, 0.25f);
    EXPECT_EQ(ps->particleCount(), 3);
    Frames(7, 0.25f); // through t = 2: cycles at 0 and 1
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST(Particles, ScaleAppliesToSizeAndSpeedByScalingMode) {
    struct Case {
        ParticleScalingMode mode;
        float factor;
    };
    // With a local scale of 2 under a parent scale of 3, Local uses 2, Hierarchy uses 2 * 3 = 6
    // and Shape leaves size and speed alone.
    for (const Case& c : {Case{ParticleScalingMode::Local, 2}, Case{ParticleScalingMode::Hierarchy, 6},
                          Case{ParticleScalingMode::Shape, 1}}) {
        ResetRuntime();
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetLocalScale(Vector3(3.0f));
        ParticleSystem* ps = MakeSystem();
        ps->transform()->SetParent(parent->transform(), false);
        // Set after parenting, so that the local scale is 2 whatever SetParent does to it.
        ps->transform()->SetLocalScale(Vector3(2.0f));
        ps->main.scalingMode = c.mode;
        ps->main.startSize = 0.5f;
        // No frame runs before the checks, so scale must be applied at emission, and mode and size
        // must be set first.
        ps->Emit(1);
        EXPECT_FLOAT_EQ(ps->particles()[0].size, 0.5f * c.factor);
        EXPECT_FLOAT_EQ(ps->particles()[0].velocity.z, 2.0f * c.factor);
    }
}

TEST(Particles, GravityAndSimulationSpeedShapeTheMotion) {
    ParticleSystem* ps = MakeSystem();
    ps->main.gravityModifier = 1;
    ps->main.simulationSpeed = 2;
    ps->Emit(1);
    Frames(1, 0.25f); // half a second of simulation
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f, 1e-4);
    EXPECT_NEAR(ps->particles()[0].age, 0.5f, 1e-6);
}

TEST(Particles, ASeedRepeatsTheSameParticles) {
    // Resets and seeds before each run, so both start from the same state. Velocities are copied
    // out so that the comparison needs nothing from before the second reset.
    auto run = [] {
        ResetRuntime();
        Random::Seed(42);
        ParticleSystem* ps = MakeSystem();
        ps->shape.enabled = true;
        ps->shape.shapeType = ParticleShapeType::Sphere;
        ps->main.startSpeed = ParticleMinMax(1, 3);
        ps->Emit(4);
        std::vector<Vector3> out;
        for (auto& p : ps->particles()) out.push_back(p.velocity);
        return out;
    };
    auto a = run(), b = run();
    EXPECT_EQ(a, b);
    // Guards against a pass where every particle is simply identical.
    EXPECT_NE(a[0], a[1]);
}

TEST(Particles, SimulateFastForwardsAndPauses) {
    Time::SetMaximumDeltaTime(10);
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 100;
    ps->emission.rateOverTime = 10;
    ps->Simulate(1.0f);
    // One second at rate 10, with one particle of leeway for rounding in the steps.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    const int count = ps->particleCount();
    Frames(2, 0.5f);
    EXPECT_EQ(ps->particleCount(), count);
    ps->Play();
    Frames(1, 0.5f);
    EXPECT_GT(ps->particleCount(), count);
}

TEST(Particles, PlayOnAwakeAndDeactivationClears) {
    // Built by hand because MakeSystem turns playOnAwake off, and the default is what is tested
    // here.
    GameObject* go = GameObject::Create("Fountain");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 4;
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Frames(2, 0.25f);
    EXPECT_EQ(ps->particleCount(), 2);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(Particles, LevelDataSetsTheModules) {
    // A two-number array such as [1, 2] loads as a range, while a single number such as 0.25 loads
    // as a constant.
    Json j = Json::parse(R"({"objects": [{"id": 1, "name": "Spray", "components": [{"type": "ParticleSystem",
        "main": {"startSpeed": [1, 2], "startSize": 0.25, "looping": false, "playOnAwake": false,
                 "scalingMode": "Hierarchy", "startColor": [1, 0, 0, 1]},
        "emission": {"rateOverTime": 3, "bursts": [{"time": 0.5, "count": 2}]},
        "shape": {"shapeType": "Sphere", "radius": 0.5}}]}]})");
    ASSERT_TRUE(World::Get().ChangeSceneNow("P", [&](Scene& s) { return SceneFile::Build(j, s, "P"); }));
    auto* ps = GameObject::Find("Spray")->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->main.startSpeed, ParticleMinMax(1, 2));
    EXPECT_EQ(ps->main.startSize, ParticleMinMax(0.25f));
    EXPECT_FALSE(ps->main.looping);
    EXPECT_EQ(ps->main.scalingMode, ParticleScalingMode::Hierarchy);
    EXPECT_EQ(ps->main.startColor, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime, 3);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].count, 2);
    EXPECT_EQ(ps->shape.shapeType, ParticleShapeType::Sphere);
    EXPECT_FALSE(ps->isPlaying());
}
