// The runtime core against plain references:
//   dispatch:   one World::RunFrame over 10,000 behaviours that count their
//               updates, against a loop of virtual Update calls over the same
//               10,000 behaviours;
//   scene load: parsing and building a 10,000-object scene (a transform and
//               one small registered component each) into a fresh scene,
//               against parsing the same text alone;
//   start-up:   parsing, building and waking a scene and running its first
//               frame, at 1,000 and at 10,000 objects: the time per object
//               at ten times the size against the time per object at one
//               (linear start-up keeps it near 1).
// After the runs it prints each ratio (ours / reference) with its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/RunTimesReporter.h"
#include "engine/core/Reset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

namespace {

constexpr int kObjects = 10000;
constexpr float kFrame = 1.0f / 60;

struct Ticker : eng::Behaviour {
    long long ticks = 0;
    void Update() override { ++ticks; }
};

struct BenchPiece : eng::Behaviour {
    float speed = 0;
    int count = 0;
    std::string label;
    eng::Vector3 offset{0.0f};
    static void Reflect(eng::TypeBuilder<BenchPiece>& t) {
        t.Base<eng::Behaviour>()
            .Field("speed", &BenchPiece::speed)
            .Field("count", &BenchPiece::count)
            .Field("label", &BenchPiece::label)
            .Field("offset", &BenchPiece::offset);
    }
};
ENG_REGISTER_TYPE(BenchPiece);

// A fresh world of started tickers.
std::vector<eng::Behaviour*> MakeTickers() {
    eng::ResetRuntime();
    std::vector<eng::Behaviour*> out;
    out.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i)
        out.push_back(eng::GameObject::Create("Ticker " + std::to_string(i))->AddComponent<Ticker>());
    eng::World::Get().RunFrame(kFrame);
    return out;
}

void BM_FrameDispatch(benchmark::State& state) {
    auto tickers = MakeTickers();
    eng::World& world = eng::World::Get();
    for (auto _ : state) world.RunFrame(kFrame);
    if (static_cast<Ticker*>(tickers.back())->ticks < static_cast<long long>(state.iterations()))
        state.SkipWithError("the updates did not all run");
    state.SetItemsProcessed(state.iterations() * kObjects);
    eng::ResetRuntime();
}

void BM_VirtualLoop(benchmark::State& state) {
    auto tickers = MakeTickers();
    for (auto _ : state) {
        for (eng::Behaviour* b : tickers) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    eng::ResetRuntime();
}

std::string MakeSceneText(int objects) {
    std::ostringstream s;
    s << "{\"objects\": [\n";
    for (int i = 0; i < objects; ++i) {
        if (i) s << ",\n";
        s << "{\"id\": " << i + 1 << ", \"name\": \"Piece " << i << "\", \"position\": [" << i % 100 << ", "
          << i / 100 << ", 0], \"rotation\": [0, " << i % 360 << ", 0], \"scale\": [1, 1, 1], "
          << "\"components\": [{\"type\": \"BenchPiece\", \"speed\": 1.5, \"count\": " << i
          << ", \"label\": \"piece\", \"offset\": [1, 2, 3]}]}";
    }
    s << "\n]}\n";
    return s.str();
}

const std::string& SceneText() {
    static const std::string text = MakeSceneText(kObjects);
    return text;
}

bool Unload() {
    return eng::World::Get().ChangeSceneNow("Empty", [](eng::Scene&) { return true; });
}

void BM_SceneLoad(benchmark::State& state) {
    eng::ResetRuntime();
    const std::string& text = SceneText();
    eng::World& world = eng::World::Get();
    for (auto _ : state) {
        state.PauseTiming();
        Unload();
        state.ResumeTiming();
        eng::Json j = eng::Json::parse(text);
        bool ok = world.ChangeSceneNow("Bench", [&](eng::Scene& s) { return eng::SceneFile::Build(j, s, "bench.scene.json"); });
        if (!ok || world.activeScene().objectCount() != kObjects) {
            state.SkipWithError("the scene did not load");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    eng::ResetRuntime();
}

void BM_JsonParse(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) {
        eng::Json j = eng::Json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// Start-up of a scene of state.range(0) objects: parse, build and wake, then
// the first frame (the starts).
void BM_StartUp(benchmark::State& state) {
    eng::ResetRuntime();
    const int objects = static_cast<int>(state.range(0));
    const std::string text = MakeSceneText(objects);
    eng::World& world = eng::World::Get();
    for (auto _ : state) {
        state.PauseTiming();
        Unload();
        state.ResumeTiming();
        eng::Json j = eng::Json::parse(text);
        bool ok = world.ChangeSceneNow("Bench", [&](eng::Scene& s) { return eng::SceneFile::Build(j, s, "bench.scene.json"); });
        world.RunFrame(kFrame);
        if (!ok || world.activeScene().objectCount() != static_cast<std::size_t>(objects)) {
            state.SkipWithError("the scene did not load");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * objects);
    eng::ResetRuntime();
}

// Shown for where the time of a scene change goes; no reference.
void BM_SceneUnload(benchmark::State& state) {
    eng::ResetRuntime();
    eng::Json j = eng::Json::parse(SceneText());
    eng::World& world = eng::World::Get();
    for (auto _ : state) {
        state.PauseTiming();
        world.ChangeSceneNow("Bench", [&](eng::Scene& s) { return eng::SceneFile::Build(j, s, "bench.scene.json"); });
        state.ResumeTiming();
        Unload();
    }
    eng::ResetRuntime();
}

// Repeated, and compared by the median, so that a busy machine skews the ratios less.
constexpr int kRepetitions = 5;
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_VirtualLoop)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SceneUnload)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUp)
    ->Arg(kObjects / 10)
    ->Arg(kObjects)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// Prints as usual and keeps each benchmark's real time per iteration in
// seconds: the median of the repetitions, or the single run without them.
void PrintRatio(const RunTimesReporter& rep, const char* label, const char* ours, const char* reference, double goal) {
    const double a = rep.Seconds(ours), b = rep.Seconds(reference);
    if (!(a >= 0) || !(b > 0)) {
        std::printf("ratio %s: not measured\n", label);
        return;
    }
    const double ratio = a / b;
    std::printf("ratio %s: %.2f (goal <= %.1f)%s\n", label, ratio, goal, ratio <= goal ? "" : "  MISSED");
}

// Time per object at the larger size against time per object at the smaller.
void PrintPerObjectRatio(const RunTimesReporter& rep, const char* label, const std::string& name, int small, int large,
                         double goal) {
    const double a = rep.Seconds(name + "/" + std::to_string(large)) / large;
    const double b = rep.Seconds(name + "/" + std::to_string(small)) / small;
    if (!(a >= 0) || !(b > 0)) {
        std::printf("ratio %s: not measured\n", label);
        return;
    }
    const double ratio = a / b;
    std::printf("ratio %s: %.2f (%.2f us / %.2f us an object; goal <= %.1f)%s\n", label, ratio, a * 1e6, b * 1e6, goal,
                ratio <= goal ? "" : "  MISSED");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    PrintRatio(reporter, "dispatch/virtual-loop", "BM_FrameDispatch", "BM_VirtualLoop", 1.5);
    PrintRatio(reporter, "scene-load/json-parse", "BM_SceneLoad", "BM_JsonParse", 3.0);
    PrintPerObjectRatio(reporter, "start-up per object, 10x/1x objects", "BM_StartUp", kObjects / 10, kObjects, 1.3);
    return 0;
}
