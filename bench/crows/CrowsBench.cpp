// The crows' and the totem's per-frame logic on a level of 1,024 floor tiles
// (a 32 x 32 grid), without drawing: N crows patrol while the totem is
// dragged back and forth along a row. One iteration is one frame of their
// late updates (the crows' step, next-brush choice, blocking test and eyes;
// the totem's target choice and step), the frame clock advanced by hand.
// After the runs it prints the cost per crow at N = 100 against N = 20
// (linear growth keeps it near 1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/RunTimesReporter.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ai/AIController.h"
#include "game/nav/NavBrushComponent.h"
#include "game/scene/GameScene.h"
#include "game/totem/TotemPole.h"
#include "WalkWorld.h"

namespace {

constexpr int kSide = 32;

struct Level {
    std::unique_ptr<WalkWorld> world;
    std::vector<NavBrushComponent*> tiles;
    std::vector<AIController*> crows;
    TotemPole* totem = nullptr;
    eng::Vector3 ends[2];
    int frame = 0;
};

// A fresh runtime with the grid, the crows spread over it and the totem on the first row.
std::unique_ptr<Level> Build(int crowCount) {
    eng::ResetRuntime();
    auto level = std::make_unique<Level>();
    level->world = std::make_unique<WalkWorld>();
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x) {
            NavBrushComponent* tile =
                level->world->Tile("T" + std::to_string(x) + "_" + std::to_string(z), eng::Vector3(x, 0.0f, z));
            tile->isStatic = true;
            level->tiles.push_back(tile);
        }
    for (int k = 0; k < crowCount; ++k) {
        // Every crow on its own row, rows apart from the totem's.
        const int x = (k * 7) % kSide, z = 2 + (k % (kSide - 2));
        level->crows.push_back(level->world->Walker<AIController>("Crow" + std::to_string(k), eng::Vector3(x, 0.0f, z)));
    }
    level->totem = level->world->Walker<TotemPole>("Totem", eng::Vector3(0.0f, 0.0f, 0.0f));
    level->world->Settle();
    level->ends[0] = level->tiles[0]->panSpacePos();
    level->ends[1] = level->tiles[kSide - 1]->panSpacePos();
    return level;
}

void CrowsAndTotemFrame(benchmark::State& state) {
    eng::LogCapture quiet; // keeps the per-frame logic off the console
    std::unique_ptr<Level> level = Build(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        eng::Time::BeginFrame(WalkWorld::kFrame);
        // The totem turns round every 600 frames, dragged from end to end of its row.
        TotemPole* totem = level->totem;
        totem->dragging = true;
        totem->SetTargetPanSpacePos(level->ends[(level->frame / 600) % 2]);
        totem->Update();
        totem->LateUpdate();
        for (AIController* crow : level->crows) crow->LateUpdate();
        ++level->frame;
    }
    state.counters["crows"] = static_cast<double>(level->crows.size());
    level.reset();
    eng::ResetRuntime();
}

} // namespace

BENCHMARK(CrowsAndTotemFrame)->Arg(20)->Arg(40)->Arg(60)->Arg(80)->Arg(100)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double lo = reporter.Seconds("CrowsAndTotemFrame/20");
    const double hi = reporter.Seconds("CrowsAndTotemFrame/100");
    std::printf("frame cost per crow, 100 crows against 20 (goal: near 1, linear): %.2f\n", (hi / 100.0) / (lo / 20.0));
    benchmark::Shutdown();
    return 0;
}
