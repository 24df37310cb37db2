// Effects started by level data, water inflow and height crossings, and the
// sea spray's slices and emission rhythm.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerAction.h"
#include "game/particles/ParticleCollection.h"
#include "game/particles/ParticlePlayAtHeight.h"
#include "game/particles/ParticlePlayer.h"
#include "game/particles/ParticleSystemController.h"
#include "game/particles/ParticleSystemScaler.h"
#include "game/particles/WaterHooks.h"

using eng::GameObject;
using eng::ParticleSystem;
using eng::Vector3;

namespace {

void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

// Makes a system that stays silent until a test or the piece under test starts it. Its own
// emission is off, so the particle counts below show just what the spray emitted, and the lifetime
// of 100 s keeps those particles from dying during a test.
ParticleSystem* Quiet(GameObject* go) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->StopEmittingAndClear();  // enabling it played it, as the default would
    ps->emission.enabled = false;
    ps->main.startLifetime = 100.0f;
    return ps;
}

ParticleSystem* QuietSystem(const char* name = "Effect") { return Quiet(GameObject::Create(name)); }

// The player's waterSection takes a component and looks for the inflow interface on it, so this
// fake has to be both.
class FakeSection : public eng::Behaviour, public IWaterInflow {
public:
    bool flowing = false;
    bool hasInFlow() const override { return flowing; }
};

// The depth is a plain field so that a test can change it between frames, or set it to 0 for a sea
// without one.
class FakeSea : public eng::Behaviour, public ISeaHeightMap {
public:
    float depth = 0.0f;
    float seaWidth() const override { return 56.0f; }
    float heightMapDepth() const override { return depth; }
};

} // namespace

TEST(ParticleCollection, PlaysOnlyTheSystemsItHas) {
    auto* c = GameObject::Create("Follower")->AddComponent<ParticleCollection>();
    c->PlayStartParticle();  // nothing set: nothing happens
    c->PlayEndParticle();
    ParticleSystem* start = QuietSystem("Start");
    ParticleSystem* end = QuietSystem("End");
    c->startParticle = start;
    // With the start system set and the end one still missing, playing the end must do nothing
    // rather than fall back on the start system.
    c->PlayEndParticle();
    EXPECT_FALSE(start->isPlaying());
    c->PlayStartParticle();
    EXPECT_TRUE(start->isPlaying());
    c->endParticle = end;
    c->PlayEndParticle();
    EXPECT_TRUE(end->isPlaying());
}

// The component remembers which side of the target height it is on and plays when a frame finds it
// on the other. The heights 1, -1 and 2 each lie on the opposite side from the one before, so the
// loop makes three crossings.
TEST(ParticlePlayAtHeight, EveryCrossingPlaysInEitherDirection) {
    GameObject* go = GameObject::Create("Float");
    go->transform()->SetPosition({0, -1, 0});
    auto* at = go->AddComponent<ParticlePlayAtHeight>();
    at->targetHeight = 0.0f;
    at->ps = QuietSystem();
    // The first frame records the starting side without playing. It has to run before the object
    // is moved, or there would be no side to cross from.
    Frames();
    EXPECT_FALSE(at->above);
    EXPECT_FALSE(at->ps->isPlaying()) << "starting below is no crossing";
    for (float y : {1.0f, -1.0f, 2.0f}) {
        go->transform()->SetPosition({0, y, 0});
        Frames();
        EXPECT_TRUE(at->ps->isPlaying()) << "crossing to " << y;
        EXPECT_EQ(at->above, y > 0.0f);
        // The system is stopped by hand so that the next frame, at the same height, would show a
        // second start if there were one.
        at->ps->Stop();
        Frames();
        EXPECT_FALSE(at->ps->isPlaying()) << "staying at " << y << " plays nothing more";
    }
}

TEST(ParticlePlayer, LevelDataPlaysAndStopsButARestoreStartsNothing) {
    auto* player = GameObject::Create("Player")->AddComponent<ParticlePlayer>();
    player->target = QuietSystem();
    {
        // The scope object marks a restore for as long as it lives. The inner braces end it before
        // the second PlayParticle, which then takes effect.
        TriggerAction::FastForwardScope restoring;
        player->PlayParticle();
    }
    EXPECT_FALSE(player->target->isPlaying());
    player->PlayParticle();
    EXPECT_TRUE(player->target->isPlaying());
    player->StopParticle();
    EXPECT_FALSE(player->target->isPlaying());

    // The controller is given no target and plays the system on its own object.
    auto* controller = QuietSystem("Own")->gameObject()->AddComponent<ParticleSystemController>();
    controller->StartSequence();
    EXPECT_TRUE(controller->GetComponent<ParticleSystem>()->isPlaying());
}

// The player asks the section in the frame update, so a change of flow shows after the next frame,
// both when it starts and when it stops.
TEST(ParticlePlayer, FollowsTheSectionsInflow) {
    auto* player = GameObject::Create("Spray")->AddComponent<ParticlePlayer>();
    auto* section = GameObject::Create("Section")->AddComponent<FakeSection>();
    player->target = QuietSystem();
    player->waterSection = section;
    Frames();
    EXPECT_FALSE(player->target->isPlaying());
    section->flowing = true;
    Frames();
    EXPECT_TRUE(player->target->isPlaying());
    section->flowing = false;
    Frames();
    EXPECT_FALSE(player->target->isPlaying());
}

TEST(ParticlePlayer, ASectionThatIsNoWaterIsReportedOnce) {
    eng::LogCapture capture;
    auto* player = GameObject::Create("Spray")->AddComponent<ParticlePlayer>();
    player->target = QuietSystem();
    // A ParticleCollection is a valid component for the field but lacks the inflow interface.
    // Three frames give one error, not one a frame, and the system stays silent.
    player->waterSection = GameObject::Create("Rock")->AddComponent<ParticleCollection>();
    Frames(3);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
    EXPECT_FALSE(player->target->isPlaying());
}

// The slice is (y - start) / depth * 255, cut to a whole number and held within 0 to 255. A height
// of 4 gives 0.5 * 255 = 127.5, so 127, and 2.5 gives 31.875, so 31. A depth that is zero,
// negative or not a number gives slice 0. In the last row the quotient overflows to infinity and
// gives 255. Such values must be caught before the conversion to int, which C++ leaves undefined
// for them.
TEST(ParticleSystemScaler, SliceIndexRunsFromTheStartHeightToTheFullDepth) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float y, start, depth;
        int slice;
    } cases[] = {
        {2, 2, 4, 0},   {6, 2, 4, 255},   {100, 2, 4, 255}, {1, 2, 4, 0},  {4, 2, 4, 127},
        {2.5f, 2, 4, 31}, {5, 2, 0, 0},   {5, 2, -3, 0},    {nan, 2, 4, 0}, {inf, 2, 4, 255},
        {5, 2, nan, 0}, {1e30f, 0, 1e-30f, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParticleSystemScaler::SliceIndex(c.y, c.start, c.depth), c.slice)
            << "y " << c.y << " start " << c.start << " depth " << c.depth;
}

namespace {

// A sea (the parent) with the spray emitter under it, one prepared point a slice.
class SprayTest : public ::testing::Test {
protected:
    // The sea starts at height 1 with the spray at its origin, so the spray's start height is 1 as
    // well and raising the sea raises the spray.
    void SetUp() override {
        sea = GameObject::Create("Sea");
        sea->transform()->SetPosition({0, 1, 0});
        GameObject* go = GameObject::Create("Spray");
        go->transform()->SetParent(sea->transform());
        go->transform()->SetLocalPosition({0, 0, 0});
        system = Quiet(go);
        // In world space the particles stay where they were emitted when the sea moves, so their x
        // can still be compared with the slice's point.
        system->main.simulationSpace = eng::ParticleSimulationSpace::World;
        system->main.maxParticles = 10000;
        spray = go->AddComponent<ParticleSystemScaler>();
        spray->minSize = 0.1f;
        spray->maxSize = 0.2f;
        spray->lifetime = 100.0f;
        spray->slices.resize(ParticleSystemScaler::kSliceCount);
        // Slice i has a single point at x = i, so the x of an emitted particle tells which slice
        // it came from.
        for (int i = 0; i < ParticleSystemScaler::kSliceCount; ++i)
            spray->slices[static_cast<std::size_t>(i)].positions = {Vector3(static_cast<float>(i), 0, 0)};
        heightMap = GameObject::Create("SeaMesh")->AddComponent<FakeSea>();
        heightMap->depth = 2.0f;
        spray->waterMeshGenerator = heightMap;
    }
    // Reads the newest particle, the last in the list. There must be at least one.
    float LastX() const { return system->particles().back().position.x; }

    GameObject* sea = nullptr;
    ParticleSystem* system = nullptr;
    ParticleSystemScaler* spray = nullptr;
    FakeSea* heightMap = nullptr;
};

} // namespace

TEST_F(SprayTest, EmitsFromTheSliceOfTheSeasRiseWithTheSprayValues) {
    // This frame records the start height and the sea's width and emits one particle. It has to
    // come before the sea moves, since the rise is measured from that height.
    Frames();
    EXPECT_FLOAT_EQ(spray->_startHeight, 1.0f);
    EXPECT_FLOAT_EQ(spray->_worldWidth, 56.0f);
    ASSERT_EQ(system->particleCount(), 1);
    // The frame's simulation has moved it on by its velocity already.
    EXPECT_NEAR(LastX(), 0.0f, 0.01f) << "at its start height: slice 0";
    // The rise is 3 - 1 = 2 and the depth is 2, so the spray asks for 2 / 2 * 255 = 255, the last
    // slice.
    sea->transform()->SetPosition({0, 3, 0});
    Frames();
    EXPECT_NEAR(LastX(), 255.0f, 0.01f) << "risen by the full depth: slice 255";
    const eng::Particle& p = system->particles().back();
    // The size is checked as a range because it varies between minSize and maxSize, while the
    // lifetime and colour are fixed values.
    EXPECT_GE(p.size, 0.1f);
    EXPECT_LE(p.size, 0.2f);
    EXPECT_FLOAT_EQ(p.lifetime, 100.0f);
    EXPECT_EQ(p.color, eng::Color(1, 1, 1, 1));
}

// The frame counter does not start at 0 for this test, so the frames that emitted are recorded and
// checked by their own numbers. Ten frames in a row hold at least three multiples of 3; frames 4
// to 13, for example, hold 6, 9 and 12.
TEST_F(SprayTest, EmitsOnFramesThatAreMultiplesOfItsCount) {
    spray->FramesPerEmmision = 3;
    std::vector<int> emittedOn;
    for (int i = 0; i < 10; ++i) {
        const int before = system->particleCount();
        Frames();
        if (system->particleCount() > before) emittedOn.push_back(eng::Time::frameCount());
    }
    ASSERT_FALSE(emittedOn.empty());
    for (int f : emittedOn) EXPECT_EQ(f % 3, 0) << f;
    EXPECT_GE(emittedOn.size(), 3u);
}

TEST_F(SprayTest, NoDepthAndEmptySlicesNeitherDivideByZeroNorReadOutside) {
    eng::LogCapture capture;
    // Without a depth the slice is 0 however high the sea stands, and the next line empties that
    // slice. The spray then has no point to choose and skips the emission.
    heightMap->depth = 0.0f;  // a sea material without "_Depth"
    spray->slices[0].positions.clear();
    sea->transform()->SetPosition({0, 50, 0});
    Frames(3);
    EXPECT_EQ(system->particleCount(), 0) << "slice 0 is empty: nothing to emit from";
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u) << "the missing depth is reported once";
    spray->slices.resize(10);  // data with fewer slices than the height asks for
    heightMap->depth = 2.0f;
    spray->_worldHeight = 2.0f;
    Frames();
    EXPECT_EQ(system->particleCount(), 0);
    // With no slices left even index 0 lies outside the list, so the size has to be checked before
    // the slice is read.
    spray->slices.clear();
    Frames();
    EXPECT_EQ(system->particleCount(), 0);
}

// The count is the divisor of the frame number, so 0 cannot be used as it is. It acts like 1,
// giving four particles in four frames, and the error comes once rather than four times.
TEST_F(SprayTest, ANonPositiveFrameCountEmitsEveryFrameAndIsReported) {
    eng::LogCapture capture;
    spray->FramesPerEmmision = 0;
    Frames(4);
    EXPECT_EQ(system->particleCount(), 4);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
}

TEST(ParticleSystemScaler, BuildingEmissionPointsOnlyReports) {
    eng::LogCapture capture;
    auto* spray = GameObject::Create("Spray")->AddComponent<ParticleSystemScaler>();
    EXPECT_FALSE(ParticleSystemScaler::isGenerationEnabled);
    // The call logs its error and leaves the slice list alone. No frame is needed for it.
    spray->BuildEmissionPoints();
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "ENABLE_EMISSION_POINT_BUILDING not defined"));
    EXPECT_TRUE(spray->slices.empty());
}
